// The role card of another player and the PvP hub, as other features open them: by path, the
// card with its record under "RoleCardData" (a module_chat::PBMsgChatRoleInfoRes).
#pragma once

#include <memory>

namespace module_chat {
class PBMsgChatRoleInfoRes;
}

namespace features::social {

inline constexpr const char* kRoleCardInfoPopup = "panels/friends/RoleCardInfoPopup";
inline constexpr const char* kPvpPanel = "panels/PvpPanel";

// Opens the role card over the screen; nothing for a missing record.
void openRoleCard(std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> record);

}  // namespace features::social

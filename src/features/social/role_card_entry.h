// The way other features open another player's role card from its record.
#pragma once

namespace module_chat {
class PBMsgChatRoleInfoRes;
}

namespace features::social {

// Opens "panels/friends/RoleCardInfoPopup" with the record.
void openRoleCard(const module_chat::PBMsgChatRoleInfoRes& res);

}  // namespace features::social

// The way into another player's role card for the features above this one (the chat's answer
// to a role-information request): the card "panels/friends/RoleCardInfoPopup" filled from the
// record; the list of players whose chat lines the player hid from the card, by role id.
#pragma once

#include <cstdint>
#include <set>

#include "core/singleton.h"

namespace module_chat {
class PBMsgChatRoleInfoRes;
}

namespace features::social {

// Opens the role card over the screen with a copy of the record.
void openRoleCard(const module_chat::PBMsgChatRoleInfoRes& res);

// The players whose chat lines are hidden, by role id (a rename keeps them hidden); kept until
// logout and never sent to the server. The chat asks it before it shows a line.
class ChatShieldList : public core::Singleton<ChatShieldList> {
public:
    bool contains(int32_t roleId) const { return m_roles.count(roleId) != 0; }
    // Hides a shown player or shows a hidden one; returns whether the player is hidden now.
    bool toggle(int32_t roleId);
    void clear() { m_roles.clear(); }

private:
    friend class core::Singleton<ChatShieldList>;
    ChatShieldList() = default;
    std::set<int32_t> m_roles;
};

}  // namespace features::social

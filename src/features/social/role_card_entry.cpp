/*
 * Opens the role card from a borrowed record by copying it, and flips players in the hidden-chat
 * list.
 */
#include "features/social/role_card_entry.h"

#include <memory>

#include "features/social/role_card.h"
#include "protocol/module_chat.pb.h"

namespace features::social {

void openRoleCard(const module_chat::PBMsgChatRoleInfoRes& res) {
    features::social::openRoleCard(std::make_shared<const module_chat::PBMsgChatRoleInfoRes>(res));
}

bool ChatShieldList::toggle(int32_t roleId) {
    // A successful erase means the player was hidden and is now shown.
    if (m_roles.erase(roleId) != 0) return false;
    m_roles.insert(roleId);
    return true;
}

}  // namespace features::social

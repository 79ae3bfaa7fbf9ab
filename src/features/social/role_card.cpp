/*
 * Hands a role's record to the card popup through a bundle, and does nothing without one.
 */
#include "features/social/role_card.h"

#include "core/bundle.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

void openRoleCard(std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> record) {
    if (!record) return;
    auto bundle = core::Bundle::create();
    // The popup compares the stored type exactly, so the pointer must stay a shared_ptr to a const
    // record.
    bundle->setValue("RoleCardData", std::move(record));
    ui::PanelManager::Instance().ShowPopup(kRoleCardInfoPopup, bundle);
}

}  // namespace features::social

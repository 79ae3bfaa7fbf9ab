#include "features/social/role_card_entry.h"

#include <memory>

#include "engine/log.h"
#include "features/social/role_card.h"
#include "protocol/module_chat.pb.h"

namespace features::social {

void openRoleCard(const module_chat::PBMsgChatRoleInfoRes& res) {
    engine::Log::info("role card of role " + std::to_string(res.role_display().role_id()));
    features::openRoleCard(std::make_shared<const module_chat::PBMsgChatRoleInfoRes>(res));
}

}  // namespace features::social

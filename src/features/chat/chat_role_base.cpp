/*
 * Fills the role base's chat slots and adds a logout hook, so code in app can look up a face's
 * template name or show the mini chat through callbacks. installChatRoleBase has to run before
 * those slots are used.
 */
#include "features/chat/chat_role_base.h"

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/chat/chat_face_config.h"
#include "features/chat/chat_mini_manager.h"

namespace features::chat {

void installChatRoleBase() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.chatFaceName = [](int faceId) -> std::optional<std::string> {
        auto table = config::ProtoManager::Instance().getProto<ChatFaceConfig>();
        auto row = table ? table->getRecord(faceId) : nullptr;
        if (!row) return std::nullopt;
        return row->faceprefabname();
    };
    slots.showChatMini = [](const std::string& key) { ChatMiniManager::Create().ShowChatMini(key); };
    // The mini chat is emptied and covered at every logout, configuration loaded or not.
    app::addLogoutHook("ChatMini", app::LogoutStage::Always, [] {
        // Instance may give null, and then logout has nothing to clear; Create is kept for showing
        // the mini chat.
        if (ChatMiniManager* mini = ChatMiniManager::Instance()) {
            mini->Clear();
            mini->CloseChatMini("chat_init");
        }
    });
}

}  // namespace features::chat

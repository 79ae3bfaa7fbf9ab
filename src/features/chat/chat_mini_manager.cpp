#include "features/chat/chat_mini_manager.h"
#include "features/base/layer_services.h"

#include <memory>

#include "assets/switch_mnager.h"

namespace features {

namespace {

std::unique_ptr<ChatMiniManager>& slot() {
    static std::unique_ptr<ChatMiniManager> instance;
    return instance;
}

}  // namespace

ChatMiniManager& ChatMiniManager::Create() {
    if (!slot()) {
        slot() = std::make_unique<ChatMiniManager>();
        // The player's stored choice, as the window takes it when it starts.
        slot()->isShowMiniWindow(assets::SwitchMnager::Instance().IsShowChatWindow());
    }
    return *slot();
}

ChatMiniManager* ChatMiniManager::Instance() {
    return slot().get();
}

void ChatMiniManager::Destroy() {
    slot().reset();
}

bool ChatMiniManager::SetChatMiniCounter(const std::string& key, bool isOpen) {
    auto it = m_keys.find(key);
    if (it != m_keys.end() && isOpen) {
        m_keys.erase(it);
    } else if (it == m_keys.end() && !isOpen) {
        m_keys.emplace(key, 1);
    }
    return m_keys.empty();
}

void ChatMiniManager::ShowChatMini(const std::string& key) {
    m_visible = SetChatMiniCounter(key, true);
}

void ChatMiniManager::CloseChatMini(const std::string& key) {
    SetChatMiniCounter(key, false);
    m_visible = false;
}

void ChatMiniManager::Clear() {
    m_keys.clear();
    m_visible = false;
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledChatMiniManager0 =
    features::services().onReset("features::ChatMiniManager", [] { features::slot().reset(); });
}  // namespace

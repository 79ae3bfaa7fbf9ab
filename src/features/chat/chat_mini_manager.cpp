#include "features/chat/chat_mini_manager.h"
#include "features/base/layer_services.h"

#include <cmath>
#include <memory>

#include "app/player_data.h"
#include "assets/switch_mnager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "features/chat/hyper_link_common.h"
#include "gui/markup_escape.h"
#include "protocol/module_chat.pb.h"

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
        slot()->m_notify = core::MsgManager::Instance().subscribe(
            core::MsgID::CHAT_NOTIFY, [](int32_t, const core::BundlePtr& bundle) {
                if (ChatMiniManager* mini = Instance(); mini && bundle && bundle->contains("ChatNotify"))
                    mini->mChatWindow.onNotify(
                        bundle->getValue<std::shared_ptr<const module_chat::PBMsgChatSpeakRes>>("ChatNotify"));
            });
        // The window's frame step, on an object of its own that outlives the scenes.
        if (engine::World::currentOrNull() && !engine::GameObject::find("ChatMini")) {
            engine::GameObject* host = engine::GameObject::create("ChatMini");
            engine::dontDestroyOnLoad(host);
            host->addComponent<ChatMini>();
        }
    }
    return *slot();
}

engine::Vec2 ChatMiniDrag::CheckChatWindowBorder(engine::Vec2 window, engine::Vec2 root, engine::Vec2 delta,
                                                const Sizes& sizes) {
    const auto halfW = static_cast<float>(sizes.halfWindowWidth);
    const auto halfH = static_cast<float>(sizes.halfWindowHeight);
    if (delta.x < 0 && window.x + root.x - halfW < 0) window.x = halfW - root.x;
    if (delta.x > 0 && window.x + root.x + halfW > ScreenWidth) window.x = ScreenWidth - halfW - root.x;
    if (delta.y < 0 && std::abs(window.y + root.y - halfH) > static_cast<float>(sizes.screenHeight))
        window.y = static_cast<float>(mBgOffsetY());
    if (delta.y > 0 && window.y + root.y + halfH > 0) window.y = -static_cast<float>(mBgOffsetY());
    return window;
}

bool ChatMiniDrag::offScreen(engine::Vec2 root, int screenHeight) {
    return root.x - halfIconWidth < 0 || root.x + halfIconWidth > ScreenWidth ||
           std::abs(root.y - halfIconHeight) > static_cast<float>(screenHeight) || root.y + halfIconHeight > 0;
}

void ChatMini::update() {
    ChatMiniManager* mini = ChatMiniManager::Instance();
    engine::World* world = engine::World::currentOrNull();
    if (!mini || !world) return;
    mini->window().Update(world->time().deltaTime(), world->time().timeScale(), mini->buttonShown());
}

void ChatMiniManager::SetViewChatMIni(bool show) {
    if (show && app::PlayerData::Instance().roleName.empty()) return;
    m_buttonShown = show;
    mChatWindow.SetAlpha(show && m_windowChosen ? 1.f : 0.f);
}

void ChatMiniManager::EnterChat() {
    engine::World* world = engine::World::currentOrNull();
    if (world && world->time().timeScale() <= 0) return;
    ChatCommon::EnterChat();
}

void ChatWidow::onNotify(std::shared_ptr<const module_chat::PBMsgChatSpeakRes> message) {
    closeCurTime = 0;
    if (!message) return;
    mChatMessages.push_back(std::move(message));
    while (mChatMessages.size() > kMaxQueue) mChatMessages.pop_front();
}

void ChatWidow::Update(double delta, double timeScale, bool buttonShown) {
    if (closeCurTime > closeTime) {
        SetAlpha(0);
        closeCurTime = 0;
        return;
    }
    closeCurTime += delta;
    if (mChatMessages.empty() || timeScale <= 0) return;
    auto message = std::move(mChatMessages.front());
    mChatMessages.pop_front();
    m_lines.push_back(lineText(*message));
    while (m_lines.size() > kMaxLines) m_lines.pop_front();
    SetAlpha(buttonShown ? 1.f : 0.f);
}

void ChatWidow::SetAlpha(float a) {
    if (a > 0 && !m_lines.empty()) {
        m_alpha = 1;
        closeCurTime = 0;
    } else {
        m_alpha = 0;
    }
}

void ChatWidow::Clear() {
    mChatMessages.clear();
    m_lines.clear();
    m_alpha = 0;
    closeCurTime = 0;
}

std::string ChatWidow::lineText(const module_chat::PBMsgChatSpeakRes& reply) {
    const module_chat::PBChatContent2& message = reply.chat_content();
    const module_chat::PBChatContent& content = message.content();
    const int channel = content.channel_type();
    std::string text;
    if (content.content_type() == ChatCommon::Word && ChatCommon::CheckFace(content.content())) {
        const std::string code = content.content().substr(1, content.content().size() - 2);
        text = core::LanguageUtil::Get("Chat_Biaoqing") + core::LanguageUtil::Get("Face_Desc_" + code);
    } else if (content.content_type() == ChatCommon::Hyperlink) {
        text = HyperLinkCommon::LinkText(content.hyperlink());
    } else if (content.content_type() == ChatCommon::Record) {
        text = core::LanguageUtil::Get("Chat_Sound");
    } else {
        text = escapeChatText(content.content());
    }
    std::string tag = ChatCommon::getChannelName(channel);
    if (!tag.empty()) tag = core::LanguageUtil::Get("SpecialSymbol", {tag});
    std::string speaker;
    if (message.speaker_type() != ChatCommon::System || content.content_type() == ChatCommon::Hyperlink) {
        speaker = core::LanguageUtil::Get("Chat_Format", {gui::escapeMarkup(message.speaker_name())});
    } else {
        tag.clear();
        speaker = core::LanguageUtil::Get(
            "Chat_Format", {core::LanguageUtil::Get("SpeakerTypeName" + std::to_string(message.speaker_type()))});
    }
    const std::string tagText = tag.empty() ? std::string() : ChatCommon::getMiniChatColorStr(tag, channel);
    return tagText + ChatCommon::getMiniChatColorStr(speaker + text, channel);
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
    mChatWindow.Clear();
    m_visible = false;
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledChatMiniManager0 =
    features::services().onReset("features::ChatMiniManager", [] { features::slot().reset(); });
}  // namespace

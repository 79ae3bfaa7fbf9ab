#include "features/chat/chat_mini_manager.h"
#include "features/base/layer_services.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/player_data.h"
#include "assets/switch_mnager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/tween.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "features/chat/hyper_link_common.h"
#include "gui/markup_escape.h"
#include "ui/framework/panel_manager.h"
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
        // Under the UI root when there is one, so that its button takes touches.
        if (engine::World::currentOrNull() && !engine::GameObject::find("ChatMini")) {
            engine::GameObject* uiRoot = engine::GameObject::find("UIRoot");
            engine::GameObject* host = engine::GameObject::create("ChatMini", uiRoot);
            if (!uiRoot) engine::dontDestroyOnLoad(host);
            // The screen's top-left corner: the button's and the window's places and borders
            // count from there (x 0 to 640, y 0 down to the screen's height).
            host->transform().setLocalPosition({-ChatMiniDrag::ScreenWidth / 2.f, 480, 0});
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

void ChatMini::start() {
    if (gameObject()->findChild("ChatMiniView") || !engine::Templates::exists(kViewPath)) return;
    engine::GameObject* view = engine::Templates::instantiate(kViewPath, gameObject());
    if (!view) return;
    view->setName("ChatMiniView");
    // Made at (0, -480) and then raised to -440: the left edge, a little above the middle.
    view->transform().setLocalPosition({0, -440, 0});
    view->transform().setLocalScale({1, 1, 1});
    if (auto* panel = view->getComponent<gui::UIPanel>()) panel->setDepth(850);
}

// ---- the view ----

namespace {
constexpr const char* kHomePath = "panels/MainMenuPanel";
}  // namespace

void ChatMiniView::start() {
    if (engine::GameObject* window = mWindow.get()) {
        engine::Vec3 at = window->transform().localPosition();
        at.y = -static_cast<float>(ChatMiniDrag::mBgOffsetY());
        window->transform().setLocalPosition(at);
        _windowPos = at;
    }
    if (engine::GameObject* button = mChatBtn.get()) _btnPos = button->transform().localPosition();
    if (engine::GameObject* root = mDragRoot.get()) {
        _chatMiniPos = root->transform().localPosition();
        const engine::Ref<ChatMiniView> self(this);
        gui::UIEventListener* listener = gui::UIEventListener::Get(*root);
        m_subs += listener->subscribeClick([](engine::GameObject&) { ChatMiniManager::EnterChat(); });
        m_subs += listener->subscribePress([self](engine::GameObject&, bool pressed) {
            if (self) self->ChatBtnPress(pressed);
        });
        m_subs += listener->subscribeDrag([self](engine::GameObject&, engine::Vec2 delta) {
            if (self) self->ChatBtnDrag(delta);
        });
    }
}

void ChatMiniView::ChatBtnDrag(engine::Vec2 delta) {
    engine::GameObject* root = mDragRoot.get();
    engine::GameObject* window = mWindow.get();
    if (!root) return;
    engine::Vec3 at = root->transform().localPosition();
    at.x += delta.x;
    at.y += delta.y;
    root->transform().setLocalPosition(at);
    if (!window) return;
    const engine::Vec3 w = window->transform().localPosition();
    const engine::Vec2 placed = ChatMiniDrag::CheckChatWindowBorder({w.x, w.y}, {at.x, at.y}, delta, ChatMiniDrag::Sizes{});
    window->transform().setLocalPosition({placed.x, placed.y, w.z});
}

void ChatMiniView::ChatBtnPress(bool pressed) {
    engine::GameObject* root = mDragRoot.get();
    if (!root) return;
    if (pressed) {
        m_glideIn = -1;
        for (engine::GameObject* go : {root, mWindow.get(), mChatBtn.get()})
            if (go)
                if (auto* tween = go->getComponent<gui::TweenPosition>()) tween->setEnabled(false);
        return;
    }
    const engine::Vec3 at = root->transform().localPosition();
    if (ChatMiniDrag::offScreen({at.x, at.y}, ChatMiniDrag::Sizes{}.screenHeight)) m_glideIn = kGlideDelay;
}

void ChatMiniView::glideHome() {
    if (engine::GameObject* window = mWindow.get()) gui::TweenPosition::Begin(*window, kGlideButton, _windowPos);
    if (engine::GameObject* button = mChatBtn.get()) gui::TweenPosition::Begin(*button, kGlideButton, _btnPos);
    if (engine::GameObject* root = mDragRoot.get()) gui::TweenPosition::Begin(*root, kGlideRoot, _chatMiniPos);
}

std::vector<std::string> ChatMiniView::shownLines() const { return {m_shown.begin(), m_shown.end()}; }

void ChatMiniView::syncLines() {
    ChatMiniManager* mini = ChatMiniManager::Instance();
    engine::GameObject* root = mRoot.get();
    if (!mini || !root) return;
    const ChatWidow& window = mini->window();
    if (window.added() < m_linesSeen) {  // cleared
        for (engine::GameObject* line : root->children()) engine::destroyNow(line);
        root->transform().setLocalPosition({0, 0, 0});
        m_shown.clear();
        m_linesSeen = 0;
    }
    if (window.added() == m_linesSeen || window.lines().empty()) return;
    const size_t fresh = std::min(window.added() - m_linesSeen, window.lines().size());
    m_linesSeen = window.added();
    for (size_t i = window.lines().size() - fresh; i < window.lines().size(); ++i) addLine(window.lines()[i]);
}

void ChatMiniView::addLine(const std::string& text) {
    engine::GameObject* root = mRoot.get();
    // The newest line goes under the others; the container scrolls it into the clip.
    engine::GameObject* line = engine::GameObject::create("Line" + std::to_string(++m_lineNumber), root);
    auto* label = line->addComponent<gui::UILabel>();
    label->setFontPath("fonts/Default");
    label->setFontSize(ChatMiniDrag::fontSize);
    label->setDepth(852);
    label->setDimensions(386, static_cast<int>(kLineHeight));
    label->setText(text);
    m_shown.push_back(text);
    const std::vector<engine::GameObject*> lines = root->children();
    const float y = -kLineHeight * static_cast<float>(lines.size() - 1);
    line->transform().setLocalPosition({0, y, 0});
    const float clip = static_cast<float>(ChatMiniDrag::fontSize * ChatMiniDrag::maxChatLine);
    const float overflow = std::abs(y) + kLineHeight - clip;
    if (overflow <= 0) return;
    const engine::Ref<engine::GameObject> container(root);
    const engine::Vec3 at = root->transform().localPosition();
    if (gui::TweenPosition* tween = gui::TweenPosition::Begin(*root, kScrollTime, {at.x, overflow, at.z})) {
        const engine::Ref<ChatMiniView> self(this);
        tween->onFinished.add([self, container] {
            if (!self || !container) return;
            // Beyond five lines the oldest go, and the rest move up in their place.
            std::vector<engine::GameObject*> kept = container->children();
            while (kept.size() > ChatWidow::kMaxLines) {
                engine::destroyNow(kept.front());
                kept.erase(kept.begin());
                self->m_shown.pop_front();
            }
            for (size_t i = 0; i < kept.size(); ++i)
                kept[i]->transform().setLocalPosition({0, -kLineHeight * static_cast<float>(i), 0});
            const engine::Vec3 c = container->transform().localPosition();
            const float top = std::max(0.f, kLineHeight * static_cast<float>(kept.size()) - kLineHeight * ChatMiniDrag::maxChatLine);
            container->transform().setLocalPosition({c.x, top, c.z});
        }, true);
    }
}

void ChatMiniView::update() {
    ChatMiniManager* mini = ChatMiniManager::Instance();
    engine::World* world = engine::World::currentOrNull();
    if (!mini) return;
    // A home-screen piece: it stands aside while another screen or a popup covers the home, whose
    // buttons it would otherwise sit over (its panel is deeper than any popup's).
    const ui::PanelManager& panels = ui::PanelManager::Instance();
    const ui::PanelBase* home = panels.CheckPanelBase(kHomePath);
    const engine::GameObject* popup = panels.currentPopup();
    const bool covered = popup && (!home || popup != home->gameObject()) && popup->activeInHierarchy();
    const bool onHome = home && home->gameObject()->activeInHierarchy() && !covered;
    const bool shown = mini->IsVisible() && onHome && !app::PlayerData::Instance().roleName.empty();
    if (engine::GameObject* root = mDragRoot.get(); root && root->activeSelf() != shown) root->setActive(shown);
    if (m_glideIn >= 0 && world) {
        m_glideIn -= world->time().deltaTime();
        if (m_glideIn < 0) glideHome();
    }
    syncLines();
    const ChatWidow& window = mini->window();
    if (engine::GameObject* window_ = mWindow.get(); window_ && !mini->windowChosen()) window_->setActive(false);
    if (engine::GameObject* bg = mBackGround.get())
        if (auto* rect = bg->getComponent<gui::UIRect>()) rect->setAlpha(window.backgroundAlpha());
    if (engine::GameObject* lines = mRoot.get())
        if (engine::GameObject* clip = lines->parent())
            if (auto* panel = clip->getComponent<gui::UIPanel>()) panel->setAlpha(window.alpha());
}

void ChatMiniView::describe(engine::Fields& f) {
    f.ref("mDragRoot", &ChatMiniView::mDragRoot)
        .ref("mChatBtn", &ChatMiniView::mChatBtn)
        .ref("mWindow", &ChatMiniView::mWindow)
        .ref("mBackGround", &ChatMiniView::mBackGround)
        .ref("mRoot", &ChatMiniView::mRoot)
        .ref("mNumLabel", &ChatMiniView::mNumLabel);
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
    ++m_added;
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
    m_added = 0;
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
    if (m_visible) SetViewChatMIni(true);
}

void ChatMiniManager::CloseChatMini(const std::string& key) {
    SetChatMiniCounter(key, false);
    m_visible = false;
    SetViewChatMIni(false);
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

/*
 * Runs the small chat window over the home screen: a queue of relayed messages, the few lines made
 * from them and the draggable view that draws them. CHAT_NOTIFY fills the queue in ChatWidow;
 * ChatMini's frame step takes out one message at a time and formats it; ChatMiniView compares line
 * counters each frame and adds the labels it lacks. While a new line scrolls in, the view sets
 * isLock and the queue waits. The manager lives in slot() and may be absent, so users of
 * Instance() must test for null.
 */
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
#include "engine/log.h"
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

namespace features::chat {

namespace {

// Holds the one manager, empty until Create() and again after Destroy() or the layer's reset.
// Being a static inside a function, it exists by the first call, whichever file's start-up code
// makes it.
std::unique_ptr<ChatMiniManager>& slot() {
    static std::unique_ptr<ChatMiniManager> instance;
    return instance;
}

}  // namespace

// Repeated calls return the same manager. The slot is filled before anything else is set up, so
// code reached from here, such as ChatMini's start, finds this manager and does not make a second
// one.
ChatMiniManager& ChatMiniManager::Create() {
    if (!slot()) {
        slot() = std::make_unique<ChatMiniManager>();
        // The player's stored choice, as the window takes it when it starts.
        slot()->isShowMiniWindow(assets::SwitchMnager::Instance().IsShowChatWindow());
        // The callback asks Instance() each time and captures no pointer, so a notice that comes
        // when there is no manager is dropped. A bundle without "ChatNotify" is ignored as well.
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

// Corrects the window's place, counted from the button's root, after a drag. Only the edge the
// drag moves towards is tested. Sideways the window is pushed back to the edge: with a half width
// of 200, root x 100 and window x 50, a drag to the left gives 150 - 200 < 0, so window x becomes
// 200 - 100 = 100 and the left edge stands at 0. Up or down it is not pushed but put at a fixed
// offset from the button: plus mBgOffsetY at the bottom, minus it at the top.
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

// True as soon as part of the icon is past an edge; an icon that just touches the edge is still on
// screen. Since y runs from 0 downwards into negatives, the bottom test compares the absolute
// value with the height and the top test looks for a positive y.
bool ChatMiniDrag::offScreen(engine::Vec2 root, int screenHeight) {
    return root.x - halfIconWidth < 0 || root.x + halfIconWidth > ScreenWidth ||
           std::abs(root.y - halfIconHeight) > static_cast<float>(screenHeight) || root.y + halfIconHeight > 0;
}

void ChatMini::start() {
    // Made under the marker at (0, -480); the view raises itself to -440 when it is made.
    ChatMiniManager::Create(gameObject(), {0, -480, 0});
}

// Makes the view at most once while it lives. m_view reads as null after the object is destroyed,
// so a later call builds a new one. A missing template or a failed instantiation returns null and
// stores nothing, so the call can be repeated.
engine::GameObject* ChatMiniManager::Create(engine::GameObject* parent, engine::Vec3 position) {
    ChatMiniManager& mini = Create();
    if (mini.m_view) return mini.m_view.get();
    if (!engine::Templates::exists(ChatMini::kViewPath)) {
        engine::Log::warning(std::string("chat: no mini chat resource ") + ChatMini::kViewPath);
        return nullptr;
    }
    engine::GameObject* view = engine::Templates::instantiate(ChatMini::kViewPath, parent);
    if (!view) return nullptr;
    if (auto* panel = view->getComponent<gui::UIPanel>()) panel->setDepth(850);
    // Named apart from the marker object ("ChatMini") it usually sits under.
    view->setName("ChatMiniView");
    view->transform().setLocalScale({1, 1, 1});
    view->transform().setLocalEulerAngles({0, 0, 0});
    view->transform().setLocalPosition(position);
    mini.m_view = engine::Ref<engine::GameObject>(view);
    return view;
}

// ---- the view ----

namespace {
constexpr const char* kHomePath = "panels/MainMenuPanel";
}  // namespace

// The item is only the pattern that addLine() copies; hidden here, it does not show as an empty
// line, and each copy has to be switched on.
void ChatMiniView::awake() {
    if (engine::GameObject* item = mChatWindowItem.get()) item->setActive(false);
}

void ChatMiniView::start() {
    // Once made, it stands at -440: the left edge, a little above the middle.
    const engine::Vec3 here = transform().localPosition();
    transform().setLocalPosition({here.x, -440, here.z});
    if (engine::GameObject* window = mWindow.get()) {
        // The window is put at its offset before its place is noted. _windowPos, _btnPos and
        // _chatMiniPos together are the home that glideHome() returns to, so they must be taken
        // before the first drag.
        engine::Vec3 at = window->transform().localPosition();
        at.y = -static_cast<float>(ChatMiniDrag::mBgOffsetY());
        window->transform().setLocalPosition(at);
        _windowPos = at;
    }
    if (engine::GameObject* button = mChatBtn.get()) _btnPos = button->transform().localPosition();
    if (engine::GameObject* root = mDragRoot.get()) {
        _chatMiniPos = root->transform().localPosition();
        // The listeners hold a reference that turns null with the view, so a late touch event does
        // not reach a destroyed object.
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

// Moves the root freely, even past the screen's edge; only the window is corrected here. Bringing
// the button back is left to the release in ChatBtnPress(). The window is checked against the
// root's new place, so the root has to move first.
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
        // A new press cancels both the waiting glide and one already running; otherwise the tweens
        // would pull the button away from the finger. A negative m_glideIn means that no glide is
        // waiting.
        m_glideIn = -1;
        for (engine::GameObject* go : {root, mWindow.get(), mChatBtn.get()})
            if (go)
                if (auto* tween = go->getComponent<gui::TweenPosition>()) tween->setEnabled(false);
        return;
    }
    const engine::Vec3 at = root->transform().localPosition();
    // The release only starts the countdown, which update() runs down before calling glideHome().
    // A button let go fully on screen stays where it is.
    if (ChatMiniDrag::offScreen({at.x, at.y}, ChatMiniDrag::Sizes{}.screenHeight)) m_glideIn = kGlideDelay;
}

// The window goes home too, because a drag may have moved it to the other side of the button.
void ChatMiniView::glideHome() {
    if (engine::GameObject* window = mWindow.get()) gui::TweenPosition::Begin(*window, kGlideButton, _windowPos);
    if (engine::GameObject* button = mChatBtn.get()) gui::TweenPosition::Begin(*button, kGlideButton, _btnPos);
    if (engine::GameObject* root = mDragRoot.get()) gui::TweenPosition::Begin(*root, kGlideRoot, _chatMiniPos);
}

std::vector<std::string> ChatMiniView::shownLines() const { return {m_shown.begin(), m_shown.end()}; }

void ChatMiniView::clearLines() {
    for (auto& item : m_items)
        if (item) engine::destroyNow(item->gameObject());
    m_items.clear();
    m_shown.clear();
    if (engine::GameObject* root = mRoot.get()) {
        // The scroll is stopped midway, so its finishing callback cannot be relied on to release
        // isLock. That is why the lock is released at the end of this method; left set, it would
        // keep the queue waiting for good.
        if (auto* tween = root->getComponent<gui::TweenPosition>()) tween->setEnabled(false);
        root->transform().setLocalPosition({0, 0, 0});
    }
    if (ChatMiniManager* mini = ChatMiniManager::Instance()) mini->window().isLock = false;
}

// Brings the labels up to date with ChatWidow by counters, not by comparing texts, so two equal
// lines in a row both appear. added() counts lines since the last Clear(); a value below
// m_linesSeen means the window was emptied, and the labels go first.
void ChatMiniView::syncLines() {
    ChatMiniManager* mini = ChatMiniManager::Instance();
    if (!mini || !mRoot) return;
    ChatWidow& window = mini->window();
    if (window.added() < m_linesSeen) {  // cleared
        clearLines();
        m_linesSeen = 0;
    }
    if (window.added() == m_linesSeen || window.parts().empty()) return;
    // Only the newest parts are still kept, hence the minimum. With added() 12, m_linesSeen 9 and
    // 5 parts, 3 lines are fresh and parts 2 to 4 are added. Had the view seen only 2, all 5 parts
    // would be added and the older ones skipped.
    const size_t fresh = std::min(window.added() - m_linesSeen, window.parts().size());
    m_linesSeen = window.added();
    for (size_t i = window.parts().size() - fresh; i < window.parts().size(); ++i) addLine(window.parts()[i]);
}

void ChatMiniView::addLine(const ChatWidow::LineParts& parts) {
    engine::GameObject* tpl = mChatWindowItem.get();
    engine::GameObject* root = mRoot.get();
    if (!tpl || !root) return;
    // Labels destroyed elsewhere leave null references; they must go before the last item is used
    // to place the new line.
    std::erase_if(m_items, [](const auto& item) { return !item; });
    // Each line goes under the one before it, in the container the template sits in.
    engine::GameObject* go = engine::instantiate(*tpl, tpl->parent() ? tpl->parent() : root);
    auto* item = go ? go->getComponent<ChatWindowItem>() : nullptr;
    if (!item) {
        if (go) engine::destroyNow(go);
        return;
    }
    go->setName("Line" + std::to_string(++m_lineNumber));
    go->setActive(true);
    float y = 0;
    if (!m_items.empty()) {
        const ChatWindowItem* last = m_items.back().get();
        // Lines run downwards: a last line at y -48 with height 24 puts the new one at -72. A line
        // of height 0 takes no room, so the next one gets the same y.
        y = last->transform().localPosition().y - last->mHeight;
    }
    go->transform().setLocalPosition({0, y, 0});
    go->transform().setLocalScale({1, 1, 1});
    item->SetText(parts);
    m_items.emplace_back(item);
    m_shown.push_back(parts.joined());
    // The height is valid only after SetText(), which measures the label.
    const float height = item->mHeight;
    const float clip = mClipPanel ? mClipPanel->baseClipRegion().w
                                  : static_cast<float>(ChatMiniDrag::fontSize * ChatMiniDrag::maxChatLine);
    // With a clip of 120, a line at y -100 and 40 high ends at 140, so the lines scroll by 20. A
    // line at y -130 starts below the clip and scrolls by its full 40.
    const float top = std::abs(y);
    if (top + height <= clip) return;
    // Below the clip the lines scroll up by the new line's height; a line that begins inside it
    // scrolls only by what overflows.
    const float by = top < clip ? top + height - clip : height;
    ChatMiniManager* mini = ChatMiniManager::Instance();
    // Holds back the next message in ChatWidow::Update() until the scroll ends. A second scroll
    // begun midway would take its target from a half-moved root.
    if (mini) mini->window().isLock = true;
    const engine::Vec3 at = root->transform().localPosition();
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*root, kScrollTime, {at.x, at.y + by, at.z});
    const engine::Ref<ChatMiniView> self(this);
    auto done = [self] {
        // The lock is released before the view is checked, so the queue goes on even if the view
        // was destroyed during the scroll.
        if (ChatMiniManager* m = ChatMiniManager::Instance()) m->window().isLock = false;
        if (!self) return;
        // Beyond five lines the oldest go.
        std::erase_if(self->m_items, [](const auto& item) { return !item; });
        while (self->m_items.size() > ChatWidow::kMaxLines) {
            // Old lines are removed only after the scroll, so they do not vanish while still
            // moving out. The others keep their y, as the root has moved and not the lines.
            engine::destroyNow(self->m_items.front()->gameObject());
            self->m_items.pop_front();
            self->m_shown.pop_front();
        }
    };
    if (tween) {
        tween->onFinished.add(done, true);
    } else {
        // Without a tween no callback will come, so the lock is released and the extra lines are
        // removed at once.
        done();
    }
}

// The labels leave the lists at once, though their objects live on for the delay, so they no
// longer count for placing or trimming. A label not in the list is still destroyed.
void ChatMiniView::DestroyItems(const std::vector<engine::Ref<ChatWindowItem>>& labels, double delay) {
    for (const auto& label : labels) {
        if (!label) continue;
        const auto at = std::find(m_items.begin(), m_items.end(), label);
        if (at != m_items.end()) {
            // m_shown runs parallel to m_items, and the index is worked out from `at`, so this
            // erase must come before the one that invalidates `at`.
            m_shown.erase(m_shown.begin() + (at - m_items.begin()));
            m_items.erase(at);
        }
        engine::destroy(label->gameObject(), delay);
    }
}

// Fills both labels and measures the line. The spacing is set before the height is read, as it is
// part of the height. A text that prints nothing gets height 0, not that of an empty label.
void ChatWindowItem::SetText(const ChatWidow::LineParts& parts) {
    if (gui::UILabel* channel = mChannelItem.get()) channel->setText(parts.channel);
    if (gui::UILabel* content = mContentItem.get()) {
        content->setSpacingY(ChatMiniDrag::labelSpacingY);
        content->setText(parts.content);
        mHeight = content->printedSize().y > 0 ? static_cast<float>(content->height()) : 0;
    }
}

void ChatWindowItem::describe(engine::Fields& f) {
    f.ref("mChannelItem", &ChatWindowItem::mChannelItem).ref("mContentItem", &ChatWindowItem::mContentItem);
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
    // A popup counts as covering only if it is active and is not the home screen itself.
    const bool covered = popup && (!home || popup != home->gameObject()) && popup->activeInHierarchy();
    const bool onHome = home && home->gameObject()->activeInHierarchy() && !covered;
    // Before a role name is known the button stays hidden, whatever the counters in the manager
    // say.
    const bool shown = mini->IsVisible() && onHome && !app::PlayerData::Instance().roleName.empty();
    if (engine::GameObject* root = mDragRoot.get(); root && root->activeSelf() != shown) root->setActive(shown);
    // Fires once: after glideHome() the value stays negative and this block is skipped until the
    // next release off screen.
    if (m_glideIn >= 0 && world) {
        m_glideIn -= world->time().deltaTime();
        if (m_glideIn < 0) glideHome();
    }
    syncLines();
    const ChatWidow& window = mini->window();
    if (engine::GameObject* window_ = mWindow.get(); window_ && !mini->windowChosen()) window_->setActive(false);
    if (engine::GameObject* bg = mBackGround.get())
        if (auto* rect = bg->getComponent<gui::UIRect>()) rect->setAlpha(window.backgroundAlpha());
    // The clip panel is the parent of the moving root. Its alpha fades the lines alone; the
    // background has a value of its own.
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
        .ref("mNumLabel", &ChatMiniView::mNumLabel)
        .ref("mChatWindowItem", &ChatMiniView::mChatWindowItem)
        .ref("mClipPanel", &ChatMiniView::mClipPanel);
}

// Drives the queue apart from the view, so messages are still turned into lines when the view
// could not be made.
void ChatMini::update() {
    ChatMiniManager* mini = ChatMiniManager::Instance();
    engine::World* world = engine::World::currentOrNull();
    if (!mini || !world) return;
    mini->window().Update(world->time().deltaTime(), world->time().timeScale(), mini->buttonShown());
}

// Showing is refused without a role name and changes nothing then; hiding always works. The button
// may be shown while the window stays transparent, if the player has switched the window off.
void ChatMiniManager::SetViewChatMIni(bool show) {
    if (show && app::PlayerData::Instance().roleName.empty()) return;
    m_buttonShown = show;
    mChatWindow.SetAlpha(show && m_windowChosen ? 1.f : 0.f);
}

void ChatMiniManager::EnterChat() {
    engine::World* world = engine::World::currentOrNull();
    // A tap while the game is paused, with a time scale of 0, does nothing.
    if (world && world->time().timeScale() <= 0) return;
    ChatCommon::EnterChat();
}

// Any notice restarts the closing clock, even an empty one. When the queue is over kMaxQueue the
// oldest waiting messages are lost, never the newest.
void ChatWidow::onNotify(std::shared_ptr<const module_chat::PBMsgChatSpeakRes> message) {
    closeCurTime = 0;
    if (!message) return;
    mChatMessages.push_back(std::move(message));
    while (mChatMessages.size() > kMaxQueue) mChatMessages.pop_front();
}

void ChatWidow::Update(double delta, double timeScale, bool buttonShown) {
    // After closeTime without a new message the lines are hidden but kept. This call takes no
    // message; a waiting one follows at the next.
    if (closeCurTime > closeTime) {
        SetAlpha(0);
        closeCurTime = 0;
        return;
    }
    closeCurTime += delta;
    // The closing clock has already moved on here, so it also runs during a scroll or a pause,
    // while the messages stay queued.
    if (isLock || mChatMessages.empty() || timeScale <= 0) return;
    auto message = std::move(mChatMessages.front());
    mChatMessages.pop_front();
    LineParts parts = lineParts(*message);
    // The joined text is read before the parts are moved away in the next step.
    m_lines.push_back(parts.joined());
    m_parts.push_back(std::move(parts));
    // Never lowered when old lines are trimmed: syncLines() needs the running total, not the
    // number of lines kept.
    ++m_added;
    while (m_lines.size() > kMaxLines) m_lines.pop_front();
    while (m_parts.size() > kMaxLines) m_parts.pop_front();
    // Comes after the line is stored, since SetAlpha() refuses to show an empty window.
    SetAlpha(buttonShown ? 1.f : 0.f);
}

// Works as a switch, not a fade: 0.3 gives 1 when there are lines, and 0 when there are none.
// Showing also restarts the closing clock.
void ChatWidow::SetAlpha(float a) {
    if (a > 0 && !m_lines.empty()) {
        m_alpha = 1;
        closeCurTime = 0;
    } else {
        m_alpha = 0;
    }
}

void ChatWidow::Clear() {
    // Back to 0, this counter is what tells the view to remove its labels.
    m_added = 0;
    mChatMessages.clear();
    m_lines.clear();
    m_parts.clear();
    isLock = false;
    m_alpha = 0;
    closeCurTime = 0;
}

std::string ChatWidow::lineText(const module_chat::PBMsgChatSpeakRes& reply) { return lineParts(reply).joined(); }

// Builds the two label texts, the channel tag and "speaker plus text", each coloured for its
// channel. Faces and voice records become words from the language table, since a line here holds
// text only.
ChatWidow::LineParts ChatWidow::lineParts(const module_chat::PBMsgChatSpeakRes& reply) {
    const module_chat::PBChatContent2& message = reply.chat_content();
    const module_chat::PBChatContent& content = message.content();
    const int channel = content.channel_type();
    std::string text;
    if (content.content_type() == ChatCommon::Word && ChatCommon::CheckFace(content.content())) {
        // Cuts the first and last character off the face text, so a code 12 between its two marks
        // looks up Face_Desc_12. This relies on CheckFace() having accepted the text just before.
        const std::string code = content.content().substr(1, content.content().size() - 2);
        text = core::LanguageUtil::Get("Chat_Biaoqing") + core::LanguageUtil::Get("Face_Desc_" + code);
    } else if (content.content_type() == ChatCommon::Hyperlink) {
        text = HyperLinkCommon::LinkText(content.hyperlink());
    } else if (content.content_type() == ChatCommon::Record) {
        text = core::LanguageUtil::Get("Chat_Sound");
    } else {
        // Typed text is escaped because the label reads markup; unescaped, a player's message
        // could change colours or break the line.
        text = escapeChatText(content.content());
    }
    std::string tag = ChatCommon::getChannelName(channel);
    if (!tag.empty()) tag = core::LanguageUtil::Get("SpecialSymbol", {tag});
    std::string speaker;
    if (message.speaker_type() != ChatCommon::System || content.content_type() == ChatCommon::Hyperlink) {
        speaker = core::LanguageUtil::Get("Chat_Format", {gui::escapeMarkup(message.speaker_name())});
    } else {
        // A system line shows no channel tag and names its speaker by type, from the language
        // table. A system hyperlink takes the other branch and keeps its tag and speaker name.
        tag.clear();
        speaker = core::LanguageUtil::Get(
            "Chat_Format", {core::LanguageUtil::Get("SpeakerTypeName" + std::to_string(message.speaker_type()))});
    }
    LineParts parts;
    // An empty tag stays fully empty; coloured, it would no longer be an empty string.
    parts.channel = tag.empty() ? std::string() : ChatCommon::getMiniChatColorStr(tag, channel);
    parts.content = ChatCommon::getMiniChatColorStr(speaker + text, channel);
    return parts;
}

// Never creates the manager, unlike Create(), so it returns null before the first Create() and
// after Destroy().
ChatMiniManager* ChatMiniManager::Instance() {
    return slot().get();
}

void ChatMiniManager::Destroy() {
    slot().reset();
}

// The keys are the reasons to keep the mini chat closed; the result is true when none is left.
// Closing twice with one key counts once: after closing with A, A and B, opening A leaves B and
// gives false, and opening B gives true.
bool ChatMiniManager::SetChatMiniCounter(const std::string& key, bool isOpen) {
    auto it = m_keys.find(key);
    if (it != m_keys.end() && isOpen) {
        m_keys.erase(it);
    } else if (it == m_keys.end() && !isOpen) {
        m_keys.emplace(key, 1);
    }
    return m_keys.empty();
}

// Lifts one key's hold. While another key remains, the mini chat stays invisible and the window's
// alpha is not touched.
void ChatMiniManager::ShowChatMini(const std::string& key) {
    m_visible = SetChatMiniCounter(key, true);
    if (m_visible) SetViewChatMIni(true);
}

void ChatMiniManager::CloseChatMini(const std::string& key) {
    SetChatMiniCounter(key, false);
    m_visible = false;
    SetViewChatMIni(false);
}

// Drops the holds as well, yet leaves the mini chat invisible until the next ShowChatMini(). The
// player's choice of window is kept.
void ChatMiniManager::Clear() {
    m_keys.clear();
    mChatWindow.Clear();
    m_visible = false;
}

}  // namespace features::chat

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// Runs during static initialisation, for the sake of filing the hook; the bool itself is never
// read. It has to stand in this source file because slot() cannot be reached from outside it.
[[maybe_unused]] const bool kFiledChatMiniManager0 = features::base::services().onReset(
    "features::ChatMiniManager", [] { features::chat::slot().reset(); });
}  // namespace

// The home screen's mini chat: screens that cover it hold a named key, and it shows only while
// no key is held. Its line window takes every relayed message (at most 20 waiting), shows one
// new line a frame while the game runs, keeps the last five, and fades out after 30 s without
// news. The chat icon's notice count stops at 50.
#pragma once

#include <deque>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Fields;
class GameObject;
}
namespace gui {
class UILabel;
class UIPanel;
}
namespace module_chat {
class PBMsgChatSpeakRes;
}

namespace features::chat {

// The line window's rules.
class ChatWidow {
public:
    static constexpr double closeTime = 30;
    static constexpr size_t kMaxQueue = 20;
    static constexpr size_t kMaxLines = 5;
    static constexpr int _alpha = 60;  // the background's opacity out of 255

    // A line's two labels: the channel tag and the speaker with what was said, each in the
    // mini chat's colour of the channel.
    struct LineParts {
        std::string channel;
        std::string content;
        std::string joined() const { return channel + content; }
    };
    // Set by the view while a new line scrolls in: no further message becomes a line meanwhile.
    bool isLock = false;

    void onNotify(std::shared_ptr<const module_chat::PBMsgChatSpeakRes> message);
    // One frame: the fade after 30 s without news, else at most one new line while the game's
    // time runs.
    void Update(double delta, double timeScale, bool buttonShown);
    void SetAlpha(float a);
    void Clear();

    float alpha() const { return m_alpha; }
    float backgroundAlpha() const { return m_alpha > 0 ? static_cast<float>(_alpha) / 255 : 0; }
    const std::deque<std::shared_ptr<const module_chat::PBMsgChatSpeakRes>>& queue() const { return mChatMessages; }
    const std::deque<std::string>& lines() const { return m_lines; }
    const std::deque<LineParts>& parts() const { return m_parts; }
    // How many lines were made since the last Clear (the view follows it).
    size_t added() const { return m_added; }
    // The line's text: channel tag, speaker and what was said, in the mini chat's colours.
    static std::string lineText(const module_chat::PBMsgChatSpeakRes& message);
    static LineParts lineParts(const module_chat::PBMsgChatSpeakRes& message);

private:
    std::deque<std::shared_ptr<const module_chat::PBMsgChatSpeakRes>> mChatMessages;
    std::deque<std::string> m_lines;
    std::deque<LineParts> m_parts;
    double closeCurTime = 0;
    float m_alpha = 0;
    size_t m_added = 0;
};

// The chat icon's notice number: shown above 0, capped at 50.
struct ChatIcon {
    static constexpr int kMaxNotice = 50;
    static std::string RefreshNoticeNum(int n) { return n > 0 ? std::to_string(n > kMaxNotice ? kMaxNotice : n) : std::string(); }
    static void RefreshRedPacketDot() {}
};

// Where the line window sits beside the dragged button, and when a released button glides home.
struct ChatMiniDrag {
    static constexpr int halfIconWidth = 40;
    static constexpr int halfIconHeight = 30;
    static constexpr int spaceY = 36;
    static constexpr int fontSize = 22;
    static constexpr int maxChatLine = 3;
    static constexpr int label2BgBorder = 10;
    static constexpr int labelSpacingY = 0;
    static constexpr int ScreenWidth = 640;
    // 22 × 3 + 0 + 20 = 86.
    static constexpr int backgroundHeight() { return fontSize * maxChatLine + labelSpacingY * (maxChatLine - 1) + 2 * label2BgBorder; }
    // 36 + 43 = 79: the window's distance above or below the button.
    static constexpr int mBgOffsetY() { return spaceY + backgroundHeight() / 2; }
    struct Sizes {
        int halfWindowWidth = 200;
        int halfWindowHeight = backgroundHeight() / 2;
        int screenHeight = 960;
    };
    // The window's local place after the root moved by `delta`: kept on screen sideways, flipped
    // above the button at the bottom edge and below it at the top.
    static engine::Vec2 CheckChatWindowBorder(engine::Vec2 window, engine::Vec2 root, engine::Vec2 delta, const Sizes& sizes);
    // A released button off the screen glides home.
    static bool offScreen(engine::Vec2 root, int screenHeight);
};

// One line of the mini chat's window, made from the window's line template.
class ChatWindowItem : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> mChannelItem;
    engine::Ref<gui::UILabel> mContentItem;
    // The content label's height once the text is in.
    float mHeight = 0;
    void SetText(const ChatWidow::LineParts& parts);
    static void describe(engine::Fields& f);
};

// Steps the mini chat's window each frame (the mini chat's own object); when it starts it puts
// the mini chat's view ("ChatMini", at panel depth 850) under itself.
class ChatMini : public engine::Behaviour {
public:
    static constexpr const char* kViewPath = "ChatMini";
    void start() override;
    void update() override;
};

// The mini chat on screen: the button on its drag root (a tap opens the chat, a drag moves it
// and a release off the screen glides it home) and the window of the last lines beside it.
class ChatMiniView : public engine::Behaviour {
public:
    static constexpr double kGlideDelay = 0.1;
    static constexpr double kGlideButton = 0.2;
    static constexpr double kGlideRoot = 0.3;
    static constexpr double kScrollTime = 0.15;
    static constexpr float kLineHeight = ChatMiniDrag::fontSize;

    engine::Ref<engine::GameObject> mDragRoot;
    engine::Ref<engine::GameObject> mChatBtn;
    engine::Ref<engine::GameObject> mWindow;
    engine::Ref<engine::GameObject> mBackGround;
    engine::Ref<engine::GameObject> mRoot;  // the scrolled container of the lines
    engine::Ref<engine::GameObject> mNumLabel;
    // The line template (a ChatWindowItem under the container, hidden) and the lines' clip.
    engine::Ref<engine::GameObject> mChatWindowItem;
    engine::Ref<gui::UIPanel> mClipPanel;

    void awake() override;
    void start() override;
    void update() override;
    void ChatBtnPress(bool pressed);
    void ChatBtnDrag(engine::Vec2 delta);
    // The lines shown, oldest first.
    std::vector<std::string> shownLines() const;
    // Takes the given lines off the window and destroys them after `delay` seconds.
    void DestroyItems(const std::vector<engine::Ref<ChatWindowItem>>& labels, double delay);
    const std::deque<engine::Ref<ChatWindowItem>>& items() const { return m_items; }
    static void describe(engine::Fields& f);

private:
    void syncLines();
    void addLine(const ChatWidow::LineParts& parts);
    void clearLines();
    void glideHome();
    size_t m_lineNumber = 0;
    std::deque<engine::Ref<ChatWindowItem>> m_items;
    engine::Subscriptions m_subs;
    engine::Vec3 _windowPos, _btnPos, _chatMiniPos;
    size_t m_linesSeen = 0;
    double m_glideIn = -1;  // seconds until the glide home starts; negative: none waiting
    std::deque<std::string> m_shown;
};

class ChatMiniManager {
public:
    // The mini chat, made on first use (the home screen makes it when it starts).
    static ChatMiniManager& Create();
    // The mini chat's object: the one that exists, or a copy of the "ChatMini" resource at panel
    // depth 850 put under `parent` at `position` (scale 1, no rotation); null without the
    // resource.
    static engine::GameObject* Create(engine::GameObject* parent, engine::Vec3 position);
    // The mini chat, or null before it exists.
    static ChatMiniManager* Instance();
    // Forgets the mini chat (tests and the end of the process).
    static void Destroy();

    // Releases the key; shows the mini chat when no key is left.
    void ShowChatMini(const std::string& key);
    // Holds the key and hides the mini chat.
    void CloseChatMini(const std::string& key);
    // Releases every key and hides the mini chat (logout).
    void Clear();
    bool IsVisible() const { return m_visible; }
    // The player's choice whether the mini chat window shows at all; kept until the window
    // itself is built, which reads it when it starts and whenever it is shown.
    void isShowMiniWindow(bool show) { m_windowChosen = show; }
    bool windowChosen() const { return m_windowChosen; }
    bool isHeld(const std::string& key) const { return m_keys.count(key) != 0; }
    // Shows or hides the button and the window; showing is refused before the login (no role
    // name yet).
    void SetViewChatMIni(bool show);
    bool buttonShown() const { return m_buttonShown; }
    ChatWidow& window() { return mChatWindow; }
    // The tap: the chat popup, unless the game is paused.
    static void EnterChat();

private:
    // Releases a held key when opening, holds a free key when closing; true when no key is held.
    bool SetChatMiniCounter(const std::string& key, bool isOpen);

    std::map<std::string, int> m_keys;
    ChatWidow mChatWindow;
    engine::Ref<engine::GameObject> m_view;
    engine::Subscription m_notify;
    bool m_buttonShown = false;
    bool m_visible = false;
    bool m_windowChosen = true;
};

}  // namespace features::chat

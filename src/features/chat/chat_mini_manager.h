// The home screen's mini chat, as far as its visibility goes: screens that cover it hold a named
// key, and it shows only while no key is held. The window itself is not built yet; the counters
// and the shown state are what screens and the session rely on.
#pragma once

#include <map>
#include <string>

namespace features {

class ChatMiniManager {
public:
    // The mini chat, made on first use (the home screen makes it when it starts).
    static ChatMiniManager& Create();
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

private:
    // Releases a held key when opening, holds a free key when closing; true when no key is held.
    bool SetChatMiniCounter(const std::string& key, bool isOpen);

    std::map<std::string, int> m_keys;
    bool m_visible = false;
    bool m_windowChosen = true;
};

}  // namespace features

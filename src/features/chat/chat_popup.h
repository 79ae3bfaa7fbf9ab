// The chat popup ("panels/ChatPopup"): one tab and one page a channel, the typed line with its
// send button, the faces page, and the red packet waiting to be grabbed. Its send rules, tab
// geometry and page bookkeeping are plain classes the tests drive; `SendMessage` is the one way
// any screen speaks in the chat.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg_id.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/chat/chat_data.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace module_chat {
class PBChatContent;
}
namespace gui {
class UIButton;
class UIInput;
class UILabel;
}  // namespace gui

namespace features::chat {

class ChatCell;
class FacePageManager;
class RedPacketData;

// The channel tabs along the top: an equal share of 540 each (at most 140), counted before the
// guild tab is left out for a player without a guild.
struct ChatTabLayout {
    static float partnerX(int n) { return static_cast<float>(n) * 110 - 220; }
    struct Tab {
        int channel = 0;
        float x = 0, y = 0;
        float colliderWidth = 0;
    };
    static std::vector<Tab> layout(const std::vector<int>& channels, bool hasGuild);
    static int width(size_t count);
    static float privateDotX(int width) { return static_cast<float>(width) / 2 - 32; }
};

// What the send button does with the typed line.
struct ChatSendRules {
    static constexpr int kMaxInput = 70;
    enum class Outcome { Send, Empty, NoPartner };
    struct Result {
        Outcome outcome = Outcome::Send;
        std::string text;  // cut to 70 characters
    };
    static Result check(std::string_view typed, int channel, bool hasPartner);
};

// The cells of one channel page: at most 20, the oldest destroyed first, each placed under the
// previous one (its height plus 30).
class ChannelPage {
public:
    static constexpr float kSpacing = 30;
    static constexpr double kScrollTime = 0.2;
    explicit ChannelPage(engine::GameObject* root) : m_root(root) {}
    engine::GameObject* root() const { return m_root.get(); }
    // Adds one cell for the message; false when the cell template is missing. Once the cells
    // pass the clip's height the page scrolls to show the last one: gliding for a new line
    // (`animate`), at once for the history.
    bool add(const ChatLine& message, bool animate = false);
    // The height of the clip the page shows through.
    float ClipHeight = 560;
    // The page's scroll (its root's y) once the last cell is shown.
    float bottomScroll() const;
    const std::deque<engine::Ref<ChatCell>>& cells() const { return m_cells; }
    bool filled = false;  // the history has been read once
    // While the player holds the page, new lines do not scroll it.
    bool isPressed = false;
    // A drag by hand: the page moves by `dy` between its first line and its last.
    void scrollBy(float dy);

private:
    void relayout();
    void CheckBoxCollider(bool animate);
    engine::Ref<engine::GameObject> m_root;
    std::deque<engine::Ref<ChatCell>> m_cells;
};

// The channel pages' drag area, on the clipping panel: cells pass their presses and drags on to
// it, so a drag anywhere over the page scrolls the page shown.
class ChatPageDrag : public engine::Behaviour {
public:
    std::function<ChannelPage*()> currentPage;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
};

// Where the page clip sits: the private tab gives room to its partner cards above.
struct ChatClipLayout {
    static constexpr float kPrivateDrop = 150;  // the private clip sits this much lower
    static constexpr engine::Vec4 kPublicRegion{0, -280, 552, 560};
    static constexpr engine::Vec4 kPrivateRegion{0, -225, 552, 450};
};

class ChatPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ChatPopup";
    static constexpr const char* kCellPath = "panels/ChatCell";
    static constexpr const char* kTabPath = "panels/ChatTab";
    // The channels shown without a "CustomTab" in the bundle.
    static const std::vector<int>& defaultChannels();

    engine::Ref<engine::GameObject> _tabRoot;
    engine::Ref<engine::GameObject> _pageRoot;
    engine::Ref<gui::UIInput> _input;
    engine::Ref<gui::UIButton> _btnSend;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UIButton> _btnFace;
    // Opens the customer-service contact screen.
    engine::Ref<gui::UIButton> _btnKefu;
    engine::Ref<engine::GameObject> _facePage;
    // The hidden icon copied for the first packet to grab.
    engine::Ref<engine::GameObject> _redPacket;
    engine::Ref<gui::UILabel> _privateName;
    engine::Ref<engine::GameObject> _btnRecord;
    // The in-chat role card (hidden until a record is given to it).
    engine::Ref<engine::GameObject> _roleInfo;
    // A voice message stops at 30 s or on release.
    static constexpr double mVoiceMaxTime = 30;

    // Sends the speak request with the content as it stands; false when it was not written.
    static bool SendMessage(const module_chat::PBChatContent& content);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void onDestroy() override;

    // The send button: the typed line on the current channel.
    void onSend();
    // A face from the faces page, sent as a whole message.
    void onFace(const std::string& code);
    void selectChannel(int channel);
    // The in-chat role card's private chat: the role becomes the partner and the private tab
    // opens (nothing for a missing record).
    void OnChatNameClick(const PartnerRecord& record);
    // Taps the icon of the packet on show (nothing without one or before it takes touches).
    void grabRedPacket();
    // Every frame: drops icons of packets no longer offered, and shows the first packet when no
    // icon is left.
    void CreateRedPacket();
    RedPacketData* redPacketIcon() const;
    // The record button: pressed starts a voice message on the current channel, released sends it.
    void onRecordPress(bool pressed);
    bool recording() const { return m_recording; }
    void update() override;
    int channel() const { return m_channel; }
    const std::vector<ChatTabLayout::Tab>& tabs() const { return m_tabs; }
    // The page of the current channel (the conversation of the current partner on the private tab).
    const ChannelPage* currentPage() const;
    const net::PendingRequest& sendGuard() const { return m_sendGuard; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    std::string pageKey() const;
    ChannelPage& page(const std::string& key);
    void buildTabs();
    void buildFaces();
    FacePageManager* facePicker() const;
    // The private tab's partner cards, most recent last, at n·110 − 220.
    void buildPartners();
    void pushNew();
    bool speak(module_chat::PBChatContent content);
    void close();
    // Gives the mini chat and the home menu back (once).
    void releaseHolds();

    std::vector<int> m_channels;
    std::vector<ChatTabLayout::Tab> m_tabs;
    std::vector<engine::Ref<engine::GameObject>> m_tabObjects;
    engine::Ref<engine::GameObject> m_partners;
    std::map<std::string, ChannelPage> m_pages;
    // The clip's place as the template puts it (the public tabs' layout).
    std::optional<engine::Vec3> m_clipHome;
    void placeClip();
    ChannelPage* shownPage();
    int m_channel = 1;
    // A send waits for its relay (or any line the page receives).
    net::PendingRequest m_sendGuard{{core::MsgID::CHAT_PUSH}, 5, "chat send"};
    std::vector<engine::Ref<RedPacketData>> m_packetIcons;
    bool m_miniReleased = false;
    bool m_recording = false;
    double m_recordTime = 0;
};

// A team invite's link value "name;heroId" split at the last ";" (a name may hold ";"): the
// name as written and the hero id, 0 when it is missing or not a number.
struct InviteLinkValue {
    std::string name;
    int32_t heroId = 0;
};
InviteLinkValue splitInviteLinkValue(std::string_view value);

}  // namespace features::chat

/*
 * Runs the chat screen: it lays out the channel tabs, keeps a scrolling page of message cells per
 * channel or private partner, and sends typed lines, faces and voice recordings. Choosing a tab or
 * partner sets the channel and calls refresh, which derives a page key, shows that page and fills
 * it from ChatData; pushed messages then append through pushNew. The sending paths for text and
 * faces meet in speak, which adds the channel and receiver. While open, the popup holds a key that
 * hides the mini chat, taken in initialize and given back once in releaseHolds.
 */
#include "features/chat/chat_popup.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/menu_3d.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/decimal.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_mini_manager.h"
#include "features/chat/face_pages.h"
#include "features/chat/red_packet.h"
#include "features/chat/red_packet_popup.h"
#include "features/chat/voice_tool.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "gui/scroll_view.h"
#include "gui/ui_camera.h"
#include "net/net_manager.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "script/action_player.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/dialogs/toast.h"

namespace features::chat {

namespace {

// The key initialize holds and releaseHolds releases; both must use the same string, or the mini
// chat would stay hidden after the popup closes.
constexpr const char* kMiniKey = "chat_mini_self";

void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 2), 0);
}

// Missing guild data counts the same as guild id 0: no guild.
bool inGuild() {
    const app::PlayerData& player = app::PlayerData::Instance();
    return player.guildBase && player.guildBase->guild_id() != 0;
}

// The partner of the private tab, or null.
PartnerRecord partner() {
    // A record without role display counts as no partner, so callers that get a non-null result
    // read role_display() without a further check.
    const PartnerRecord& current = ChatData::Instance().CurPrivateChatData();
    return current && current->has_role_display() ? current : nullptr;
}

}  // namespace

// ---- the tabs ----

int ChatTabLayout::width(size_t count) {
    // Returns before the division below, which would otherwise divide by zero.
    if (count == 0) return 0;
    // The tabs share 540 units, at most 140 each: four channels give 135, while three would give
    // 180 and are held to 140.
    return std::min(540 / static_cast<int>(count), 140);
}

// Places tabs from left to right, dropping the guild tab for a player without a guild. With four
// channels the width is 135, the step 135 - 27 = 108 and the first x 67.5 - 270 = -202.5, so the
// next tabs stand at -94.5, 13.5 and 121.5.
std::vector<ChatTabLayout::Tab> ChatTabLayout::layout(const std::vector<int>& channels, bool hasGuild) {
    std::vector<Tab> out;
    // The width comes from the full channel list, before the guild tab is dropped, so tabs keep
    // their size and places whether or not the player has a guild.
    const int w = width(channels.size());
    const float step = static_cast<float>(w - w / 5);
    const float first = 0.5f * static_cast<float>(w) - 270;
    for (int channel : channels) {
        if (channel == ChatCommon::GuildChannel && !hasGuild) continue;
        Tab tab;
        tab.channel = channel;
        // Counting the tabs already placed, not the channels passed, closes the gap a skipped
        // guild tab would leave.
        tab.x = first + step * static_cast<float>(out.size());
        tab.y = -134;
        tab.colliderWidth = static_cast<float>(w - 8);
        out.push_back(tab);
    }
    return out;
}

// ---- the send rules ----

ChatSendRules::Result ChatSendRules::check(std::string_view typed, int channel, bool hasPartner) {
    // The text is cut to the input limit by code points, so a multi-byte character is not split.
    // Emptiness is tested first: an empty line in a private tab without a partner reports Empty,
    // not NoPartner.
    Result result;
    result.text = cutCodePoints(typed, kMaxInput);
    if (result.text.empty()) {
        result.outcome = Outcome::Empty;
    } else if (channel == ChatCommon::PrivateChannel && !hasPartner) {
        result.outcome = Outcome::NoPartner;
    }
    return result;
}

// ---- a page ----

bool ChannelPage::add(const ChatLine& message, bool animate) {
    // Appends one cell, trims the oldest beyond the limit, then places the cells again and scrolls
    // to the newest. False means no cell was added: the page root, message or template is missing,
    // or the template carries no ChatCell.
    engine::GameObject* root = m_root.get();
    if (!root || !message) return false;
    if (!engine::Templates::exists(ChatPopup::kCellPath)) {
        engine::Log::warning(std::string("chat: no cell template ") + ChatPopup::kCellPath);
        return false;
    }
    engine::GameObject* go = engine::Templates::instantiate(ChatPopup::kCellPath, root);
    ChatCell* cell = go ? go->getComponent<ChatCell>() : nullptr;
    if (!cell) {
        // The copy already hangs under the page root, so it is removed here; otherwise a cell the
        // page does not track would stay on screen.
        if (go) engine::destroyNow(go);
        return false;
    }
    go->setName("Cell" + std::to_string(message->time()) + "_" + std::to_string(m_cells.size()));
    // The data goes in before relayout and the scroll below, since both work from the cell's
    // height.
    cell->setData(message);
    m_cells.emplace_back(cell);
    // The front is the oldest line. A cell object that is already gone is just popped, so the loop
    // still ends.
    while (m_cells.size() > static_cast<size_t>(ChatCommon::MaxChatNum)) {
        if (ChatCell* old = m_cells.front().get()) engine::destroyNow(old->gameObject());
        m_cells.pop_front();
    }
    relayout();
    CheckBoxCollider(animate);
    return true;
}

// The root's y at which the last cell's lower edge meets the clip's lower edge. Cells hang at
// negative y, hence the abs: a last cell at -500 with height 80 in a clip of 400 gives 580 - 400 =
// 180. Content shorter than the clip gives 0, as does an empty page.
float ChannelPage::bottomScroll() const {
    if (m_cells.empty() || !m_cells.back()) return 0;
    const ChatCell* last = m_cells.back().get();
    const float bottom = std::abs(last->gameObject()->transform().localPosition().y) + last->height();
    return bottom >= ClipHeight ? bottom - ClipHeight : 0;
}

// Moves the page by hand, held between the first line (0) and the newest (bottomScroll).
void ChannelPage::scrollBy(float dy) {
    engine::GameObject* root = m_root.get();
    if (!root) return;
    // A glide still running would go on writing the position and pull the page away from the
    // finger.
    if (auto* running = root->getComponent<gui::TweenPosition>()) running->setEnabled(false);
    const engine::Vec3 at = root->transform().localPosition();
    root->transform().setLocalPosition({at.x, std::clamp(at.y + dy, 0.0f, bottomScroll()), at.z});
}

// While the flag is set, CheckBoxCollider leaves the page where it is, so arriving messages do not
// move it under the player's finger.
void ChatPageDrag::onPress(bool pressed) {
    if (ChannelPage* page = currentPage ? currentPage() : nullptr) page->isPressed = pressed;
}

void ChatPageDrag::onDrag(engine::Vec2 delta) {
    ChannelPage* page = currentPage ? currentPage() : nullptr;
    if (!page || !page->root()) return;
    // A drag over a cell is no tap on it.
    if (gui::UICamera::TouchState* touch = gui::UICamera::currentTouch())
        touch->clickNotification = gui::UICamera::ClickNotification::BasedOnDelta;
    // The drag comes in screen pixels and is converted to the units the page root is placed in;
    // sideways movement is ignored.
    page->scrollBy(gui::pixelsToParentUnits(*page->root(), delta).y);
}

// Scrolls the page to its newest cell, despite the name. It does nothing while the page is pressed
// or while the content still fits the clip. Without animation it jumps, otherwise it glides over
// kScrollTime.
void ChannelPage::CheckBoxCollider(bool animate) {
    engine::GameObject* root = m_root.get();
    if (!root || m_cells.empty() || isPressed) return;
    const float target = bottomScroll();
    if (target <= 0) return;
    const engine::Vec3 at = root->transform().localPosition();
    auto* running = root->getComponent<gui::TweenPosition>();
    if (!animate) {
        // Stopped before the jump, or an earlier glide would overwrite the new position on a later
        // frame.
        if (running) running->setEnabled(false);
        root->transform().setLocalPosition({at.x, target, at.z});
        return;
    }
    if (gui::TweenPosition* tween = gui::TweenPosition::Begin(*root, kScrollTime, {at.x, target, at.z}))
        tween->setMethod(gui::TweenMethod::EaseIn);
}

// Stacks the cells downwards from 0 and renames them by index, so names stay in step after the
// front is trimmed. With heights 60 and 40 and a spacing of 10, the cells stand at 0 and -70, and
// a third would follow at -120.
void ChannelPage::relayout() {
    float y = 0;
    int index = 0;
    // Dead references go first, because the loop below uses each cell without a null check.
    std::erase_if(m_cells, [](const auto& c) { return !c; });
    for (const auto& ref : m_cells) {
        ChatCell* cell = ref.get();
        cell->gameObject()->setName("Cell" + std::to_string(index++));
        cell->gameObject()->transform().setLocalPosition({0, y, 0});
        y -= cell->height() + kSpacing;
    }
}

// ---- the popup ----

const std::vector<int>& ChatPopup::defaultChannels() {
    // The order here is the order of the tabs from left to right.
    static const std::vector<int> channels = {ChatCommon::PublicChannel, ChatCommon::PrivateChannel,
                                              ChatCommon::GuildChannel, ChatCommon::GuildFightChannel};
    return channels;
}

bool ChatPopup::SendMessage(const module_chat::PBChatContent& content) {
    module_chat::PBMsgChatSpeakReq request;
    *request.mutable_chat_content() = content;
    return net::NetManager::Instance().SendPbNetMessage(module_chat::ID_CHAT_SPEAK_REQ, request);
}

// Reads the opening options: CustomTab replaces the channel list, Channel asks for a starting tab
// and PrivateData sets the private partner. Without a bundle the default channels open on the
// public one.
void ChatPopup::initialize(const core::BundlePtr& bundle) {
    m_channels = defaultChannels();
    if (bundle && bundle->contains("CustomTab")) m_channels = bundle->getValue<std::vector<int>>("CustomTab");
    const int asked = bundle && bundle->contains("Channel") ? bundle->getValue<int>("Channel")
                                                            : ChatCommon::PublicChannel;
    if (bundle && bundle->contains("PrivateData")) {
        ChatData::Instance().setCurPrivateChatData(bundle->getValue<PartnerRecord>("PrivateData"));
    }
    m_tabs = ChatTabLayout::layout(m_channels, inGuild());
    // Checked against the laid-out tabs, not the channel list, so asking for the guild channel
    // without a guild falls back to the public channel.
    const bool isTab = std::any_of(m_tabs.begin(), m_tabs.end(), [&](const auto& t) { return t.channel == asked; });
    m_channel = isTab ? asked : ChatCommon::PublicChannel;
    if (ChatMiniManager* mini = ChatMiniManager::Instance()) mini->CloseChatMini(kMiniKey);
    // Pairs with the key just held: releaseHolds gives it back once and then sets this flag.
    m_miniReleased = false;
    buildTabs();
}

void ChatPopup::bindEvents() {
    onClick(_btnSend.get(), [this] { onSend(); });
    onClick(_btnClose.get(), [this] { close(); });
    onClick(_btnKefu.get(), [] { ui::PanelManager::Instance().ShowPopup("panels/EServicePopup"); });
    onClick(_btnFace.get(), [this] {
        if (FacePageManager* faces = facePicker()) faces->SetView(!faces->shown());
    });
    onPress(_btnRecord.get(), [this](bool pressed) { onRecordPress(pressed); });
    subscribe(core::MsgID::CHAT_PUSH, [this](int32_t, const core::BundlePtr&) { pushNew(); });
    // Clears the typed line on this message instead of on send, so a line that never went through
    // is still there to send again.
    subscribe(core::MsgID::CHAT_INPUTLABEL_CLEAR, [this](int32_t, const core::BundlePtr&) {
        if (gui::UIInput* input = _input.get()) input->setValue("");
        // The picker closes at once, without its fade.
        if (engine::GameObject* faces = _facePage.get()) {
            if (auto* fade = faces->getComponent<gui::TweenAlpha>()) {
                fade->onFinished.clear();
                fade->setEnabled(false);
            }
            // The picker is told as well as deactivated, because the face button decides between
            // opening and closing by shown().
            if (FacePageManager* picker = facePicker(); picker && picker->shown()) picker->SetView(false);
            faces->setActive(false);
        }
    });
    subscribe(core::MsgID::CHAT_TAB_REFRESH, [this](int32_t, const core::BundlePtr&) { buildTabs(); });
    subscribe(core::MsgID::UPDATE_PRIVATE_NAME, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(core::MsgID::CHAT_REDPACKET_DOT, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // Covers the case where initialize could not make the tabs, for instance because the tab root
    // was not set yet.
    if (m_tabObjects.empty()) buildTabs();
    buildFaces();
    if (gui::UIInput* input = _input.get()) input->setCharacterLimit(ChatSendRules::kMaxInput);
}

// Replaces the tab objects with new ones from m_tabs. It can be called repeatedly, since the old
// objects are destroyed first; without the root or the template the popup simply has no tabs.
void ChatPopup::buildTabs() {
    for (auto& tab : m_tabObjects)
        if (tab) engine::destroyNow(tab.get());
    m_tabObjects.clear();
    engine::GameObject* root = _tabRoot.get();
    if (!root || !engine::Templates::exists(kTabPath)) return;
    for (const ChatTabLayout::Tab& tab : m_tabs) {
        engine::GameObject* go = engine::Templates::instantiate(kTabPath, root);
        if (!go) continue;
        go->setName("Tab" + std::to_string(tab.channel));
        go->transform().setLocalPosition({tab.x, tab.y, 0});
        // Just the width follows the layout; the template's own height is kept.
        if (auto* box = go->getComponent<engine::BoxCollider>()) box->setSize({tab.colliderWidth, box->size().y, 0});
        if (gui::UILabel* label = go->getComponentInChildren<gui::UILabel>())
            label->setText(ChatCommon::getChannelName(tab.channel));
        const int channel = tab.channel;
        onClick(go, [this, channel] { selectChannel(channel); });
        m_tabObjects.emplace_back(go);
    }
}

FacePageManager* ChatPopup::facePicker() const {
    engine::GameObject* faces = _facePage.get();
    return faces ? faces->getComponent<FacePageManager>() : nullptr;
}

void ChatPopup::buildFaces() {
    FacePageManager* picker = facePicker();
    if (!picker) return;
    // The callbacks hold a checked reference instead of a bare this, so one that runs after the
    // popup is gone does nothing.
    const engine::Ref<ChatPopup> self(this);
    // This callback sends the face at once as its own message, while insertText appends the marker
    // to the end of the typed line for a later send.
    picker->sendFace = [self](const std::string& marker) {
        if (self) self->onFace(marker);
    };
    picker->insertText = [self](const std::string& marker) {
        if (!self || !self->_input) return;
        self->_input->setValue(self->_input->value() + marker);
    };
    picker->hidden = [self] {
        if (self && self->_input) self->_input->setSelected(true);
    };
}

// Names the page to show: one per partner in the private tab, otherwise the channel number as
// text. An empty key means a private tab without a partner, and refresh and pushNew then show or
// add no lines.
std::string ChatPopup::pageKey() const {
    if (m_channel == ChatCommon::PrivateChannel) {
        const PartnerRecord current = partner();
        return current ? ChatCommon::GetPrivateChatkey(*current) : std::string();
    }
    return std::to_string(m_channel);
}

// Finds the page or makes an empty one under the page root. Pages are kept when hidden, so
// returning to a tab does not rebuild its cells.
ChannelPage& ChatPopup::page(const std::string& key) {
    auto it = m_pages.find(key);
    if (it != m_pages.end()) return it->second;
    engine::GameObject* root = engine::GameObject::create("Page" + key, _pageRoot.get());
    return m_pages.emplace(key, ChannelPage(root)).first->second;
}

// Unlike page(), this does not create anything: it returns null when the current key has no page
// yet, which the drag handler accepts.
ChannelPage* ChatPopup::shownPage() {
    auto it = m_pages.find(pageKey());
    return it == m_pages.end() ? nullptr : &it->second;
}

const ChannelPage* ChatPopup::currentPage() const {
    auto it = m_pages.find(pageKey());
    return it == m_pages.end() ? nullptr : &it->second;
}

void ChatPopup::OnChatNameClick(const PartnerRecord& record) {
    if (!record || !record->has_role_display()) return;
    // The partner is set before the tab is switched, because refresh derives the page key from the
    // current partner.
    ChatData::Instance().setCurPrivateChatData(record);
    selectChannel(ChatCommon::PrivateChannel);
}

void ChatPopup::selectChannel(int channel) {
    m_channel = channel;
    refresh();
}

// Positions and sizes the clip around the pages for the current channel; the private tab gets its
// own region and sits lower by kPrivateDrop. It also attaches the drag handler on the first call
// that finds the clip.
void ChatPopup::placeClip() {
    engine::GameObject* pages = _pageRoot.get();
    engine::GameObject* clip = pages ? pages->parent() : nullptr;
    gui::UIPanel* panel = clip ? clip->getComponent<gui::UIPanel>() : nullptr;
    if (!panel) return;
    // The starting place is remembered once and each placement is counted from it, so switching to
    // the private tab repeatedly does not push the clip further down.
    if (!m_clipHome) m_clipHome = clip->transform().localPosition();
    if (!clip->getComponent<ChatPageDrag>()) {
        engine::Ref<ChatPopup> self(this);
        clip->addComponent<ChatPageDrag>()->currentPage = [self]() -> ChannelPage* {
            return self ? self->shownPage() : nullptr;
        };
    }
    const bool isPrivate = m_channel == ChatCommon::PrivateChannel;
    engine::Vec3 at = *m_clipHome;
    if (isPrivate) at.y -= ChatClipLayout::kPrivateDrop;
    clip->transform().setLocalPosition(at);
    const engine::Vec4 region = isPrivate ? ChatClipLayout::kPrivateRegion : ChatClipLayout::kPublicRegion;
    panel->setBaseClipRegion(region);
    // The drag area covers the clip, behind the cells' names and links.
    if (auto* area = clip->getComponent<engine::BoxCollider>()) {
        // The region holds its centre in x and y and its size in z and w; the collider takes both,
        // so drags are caught exactly where lines are visible.
        area->setSize({region.z, region.w, 0});
        area->setCenter({region.x, region.y, area->center().z});
    }
}

// Brings the screen in line with the current channel and partner: clip, visible page, new lines,
// partner cards, name and red packet icon. With an empty key the pages are all hidden and none is
// created.
void ChatPopup::refresh() {
    placeClip();
    const std::string key = pageKey();
    for (auto& [pageKeyOf, p] : m_pages)
        if (engine::GameObject* root = p.root()) root->setActive(pageKeyOf == key);
    if (!key.empty()) {
        ChannelPage& current = page(key);
        // Set before lines are added, since add scrolls to the bottom and that distance depends on
        // the clip's height.
        current.ClipHeight = m_channel == ChatCommon::PrivateChannel ? ChatClipLayout::kPrivateRegion.w
                                                                      : ChatClipLayout::kPublicRegion.w;
        current.root()->setActive(true);
        // The first visit reads the history; later ones only what arrived since.
        const int type = current.filled ? -1 : 0;
        for (const ChatLine& line : ChatData::Instance().GetChatChannelData(key, type, true))
            current.add(line, current.filled);
        current.filled = true;
    }
    buildPartners();
    if (gui::UILabel* name = _privateName.get()) {
        const PartnerRecord current = partner();
        name->setText(current && m_channel == ChatCommon::PrivateChannel
                          ? gui::escapeMarkup(current->role_display().role_name())
                          : std::string());
    }
    CreateRedPacket();
}

// Rebuilds the row of partner cards, which exists in the private tab alone; in other tabs the old
// row is just removed.
void ChatPopup::buildPartners() {
    if (m_partners) engine::destroyNow(m_partners.get());
    m_partners = nullptr;
    const auto& list = ChatData::Instance().privateChatRoleIdsList();
    if (m_channel != ChatCommon::PrivateChannel || !list || !_tabRoot || !engine::Templates::exists(kTabPath)) return;
    engine::GameObject* row = engine::GameObject::create("Partners", _tabRoot.get());
    // The row stands at -179, which is 45 below the channel tabs at -134.
    row->transform().setLocalPosition({0, -45 - 134, 0});
    m_partners = row;
    // Counts cards made, not keys read, so a key without a record leaves no gap in the row.
    int n = 0;
    for (const std::string& key : *list) {
        const PartnerRecord record = ChatData::Instance().GetPrivateChatRoleIds(key);
        if (!record) continue;
        engine::GameObject* card = engine::Templates::instantiate(kTabPath, row);
        if (!card) continue;
        card->setName("Partner" + std::to_string(n));
        card->transform().setLocalPosition({ChatTabLayout::partnerX(n), 0, 0});
        if (gui::UILabel* label = card->getComponentInChildren<gui::UILabel>())
            label->setText(gui::escapeMarkup(record->role_display().role_name()));
        onClick(card, [this, record] {
            ChatData::Instance().setCurPrivateChatData(record);
            refresh();
        });
        ++n;
    }
}

// Adds the lines that arrived since the last read to the page in view.
void ChatPopup::pushNew() {
    const std::string key = pageKey();
    if (key.empty()) return;
    ChannelPage& current = page(key);
    // An unfilled page needs its history first, and refresh reads that; taking just the new lines
    // here would leave the older ones out.
    if (!current.filled) return refresh();
    for (const ChatLine& line : ChatData::Instance().GetChatChannelData(key, -1, true)) current.add(line, true);
}

// Completes the content with the channel and, in private, the receiver, then sends it. True means
// the send was accepted. The partner is checked here too because faces arrive without passing
// through ChatSendRules.
bool ChatPopup::speak(module_chat::PBChatContent content) {
    content.set_channel_type(m_channel);
    if (m_channel == ChatCommon::PrivateChannel) {
        const PartnerRecord current = partner();
        if (!current) {
            toast("Chat_Private_Tpl1");
            return false;
        }
        content.set_to_speaker_id(current->role_display().role_id());
    }
    // Stays false if the guard does not run the lambda, so a held-back message is neither noted as
    // a sent private line nor given a sound.
    bool sent = false;
    m_sendGuard.send([&] { sent = SendMessage(content); });
    if (sent && m_channel == ChatCommon::PrivateChannel) {
        const PartnerRecord current = partner();
        ChatData::Instance().noteSentPrivateLine(current->role_display().role_id(),
                                                 current->role_display().erating_id(),
                                                 current->role_display().role_name());
    }
    if (sent) {
        if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayAudio(8085);
    }
    return sent;
}

void ChatPopup::onSend() {
    gui::UIInput* input = _input.get();
    // A missing input field is treated as an empty line and gives the same toast.
    const ChatSendRules::Result rule =
        ChatSendRules::check(input ? input->value() : std::string(), m_channel, partner() != nullptr);
    if (rule.outcome == ChatSendRules::Outcome::Empty) return toast("Chat_SendNotice");
    if (rule.outcome == ChatSendRules::Outcome::NoPartner) return toast("Chat_Private_Tpl1");
    module_chat::PBChatContent content;
    content.set_content_type(ChatCommon::Word);
    content.set_content(rule.text);
    // The line stays typed until the server relays it back.
    speak(std::move(content));
}

// Sends a face as an ordinary word message. The picker closes first, even when the face turns out
// to be locked.
void ChatPopup::onFace(const std::string& code) {
    if (FacePageManager* faces = facePicker(); faces && faces->shown()) faces->SetView(false);
    // Drops the marker's first and last characters to build the face's name: a five-character
    // marker leaves its middle three after "face_". The code must not be empty, and the message
    // itself carries the whole marker.
    if (!FacePageManager::UnlockFaceCheck("face_" + code.substr(1, code.size() - 2), true)) return;
    module_chat::PBChatContent content;
    content.set_content_type(ChatCommon::Word);
    content.set_content(code);
    speak(std::move(content));
}

void ChatPopup::grabRedPacket() {
    if (RedPacketData* icon = redPacketIcon()) icon->onClick();
}

RedPacketData* ChatPopup::redPacketIcon() const {
    for (const auto& icon : m_packetIcons)
        if (icon) return icon.get();
    return nullptr;
}

namespace {
// The icon drops in from far above, lands with a bounce and keeps pulsing (x, y, z are where
// it was made).
constexpr const char* kRedPacketAction =
    "Sequence(ScaleTo(8,8,8,0,easeOutSine),Spawn(MoveTo(x,y,z,0.3,easeInQuart), ScaleTo(1,1,1,0.3, "
    "easeInCirc)),ScaleTo(0.8, 0.8, 0.8, 0.1), ScaleTo(1.1,1.1,1.1,0.1), "
    "ScaleTo(1,1,1,0.1),Repeat(10000,Sequence(Delay(rand*1+1),ScaleTo(0.8,0.8,0.8,0.1),ScaleTo(1.1,1.1,1.1,0.12),"
    "ScaleTo(1,1,1,0.5,easeOutElastic))))";
}  // namespace

// Keeps the red packet icon in step with the packets on offer, called on each refresh and each
// frame. Icons whose packet has left the list go first, then one is made if none remains. With
// packets 7 and 9 and an icon for 7, losing 7 removes that icon and the same call makes one for 9.
void ChatPopup::CreateRedPacket() {
    const auto& packets = ChatData::Instance().GrabRedPacketData;
    const auto offered = [&](const RedPacketData& icon) {
        // Packets are matched by id, not by pointer, so an icon survives when its packet is
        // delivered again as a new object.
        return icon.redpacket && std::any_of(packets.begin(), packets.end(), [&](const auto& p) {
                   return p && p->red_packet_id() == icon.redpacket->red_packet_id();
               });
    };
    std::erase_if(m_packetIcons, [&](const engine::Ref<RedPacketData>& icon) {
        // An icon destroyed elsewhere leaves an empty reference; dropping it lets the emptiness
        // test below allow a new icon.
        if (!icon) return true;
        if (offered(*icon)) return false;
        engine::destroyNow(icon->gameObject());
        return true;
    });
    engine::GameObject* hidden = _redPacket.get();
    if (packets.empty() || !packets.front() || !m_packetIcons.empty() || !hidden) return;
    engine::GameObject* go = engine::instantiate(*hidden, hidden->parent(), true);
    if (!go) return;
    go->setName("RedPacketIcon");
    // It lands where the hidden icon stands.
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    RedPacketData* icon = go->getComponent<RedPacketData>();
    if (!icon) icon = go->addComponent<RedPacketData>();
    icon->redpacket = packets.front();
    m_packetIcons.emplace_back(icon);
    // Read before the action starts, because the action scales and moves the icon and needs this
    // spot as its x, y and z to land on.
    const engine::Vec3 at = go->transform().localPosition();
    auto& player = script::ActionPlayer::Get(*go);
    player.setVariables(script::FloatVariableMaps{{{"x", at.x}, {"y", at.y}, {"z", at.z}}});
    engine::safeCall("red packet icon", [&] { player.playAction(kRedPacketAction); });
}

// Starts a voice recording on press and stops it on release. A press in the private tab without a
// partner ends in a toast before recording starts, so the release that follows finds nothing to
// stop.
void ChatPopup::onRecordPress(bool pressed) {
    if (!pressed) {
        if (m_recording) VoiceTool::Init().stopRecord();
        m_recording = false;
        return;
    }
    module_chat::PBChatContent content;
    content.set_channel_type(m_channel);
    content.set_content_type(ChatCommon::Record);
    content.set_content(VoiceTool::mRecordSign);
    // The value for no single receiver; the private tab replaces it with the partner's role id.
    content.set_to_speaker_id(-1);
    if (m_channel == ChatCommon::PrivateChannel) {
        const PartnerRecord current = partner();
        if (!current) return toast("Chat_Private_Tpl1");
        content.set_to_speaker_id(current->role_display().role_id());
    }
    VoiceTool::Init().startRecord(content);
    m_recording = true;
    m_recordTime = 0;
}

void ChatPopup::update() {
    CreateRedPacket();
    if (!m_recording) return;
    engine::World* world = engine::World::currentOrNull();
    // Unscaled time keeps the recording limit in real seconds when the game is slowed or paused.
    m_recordTime += world ? world->time().unscaledDeltaTime() : 0;
    // Acts as if the button were let go; m_recording is then false, so the player's real release
    // does nothing more.
    if (m_recordTime >= mVoiceMaxTime) onRecordPress(false);
}

bool ChatPopup::onBackKey() {
    close();
    return true;
}

void ChatPopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

// Releases the holds already at this stage; onDestroy does it again for a popup that is destroyed
// without passing here, and m_miniReleased keeps the key from being released twice.
void ChatPopup::PreDestroy() {
    PanelBase::PreDestroy();
    releaseHolds();
}

void ChatPopup::onDestroy() { releaseHolds(); }

void ChatPopup::releaseHolds() {
    // A voice playing stops with the screen, without its end callback.
    if (VoiceTool* voice = VoiceTool::Instance(); voice && voice->playing()) {
        voice->EndPlay = nullptr;
        voice->stopPlay();
    }
    if (!m_miniReleased) {
        // Set before the calls below, so a repeated call finds the work done. Releasing the key
        // shows the mini chat again just when no other screen still holds one.
        m_miniReleased = true;
        if (ChatMiniManager* mini = ChatMiniManager::Instance()) mini->ShowChatMini(kMiniKey);
        // The rotating home menu comes back with the chat's close.
        if (assets::Menu3D* menu = assets::Menu3D::Instance()) menu->gameObject()->setActive(true);
    }
}

void ChatPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_tabRoot", &ChatPopup::_tabRoot)
        .ref("_pageRoot", &ChatPopup::_pageRoot)
        .ref("_input", &ChatPopup::_input)
        .ref("_btnSend", &ChatPopup::_btnSend)
        .ref("_btnClose", &ChatPopup::_btnClose)
        .ref("_btnFace", &ChatPopup::_btnFace)
        .ref("_btnKefu", &ChatPopup::_btnKefu)
        .ref("_facePage", &ChatPopup::_facePage)
        .ref("_redPacket", &ChatPopup::_redPacket)
        .ref("_privateName", &ChatPopup::_privateName)
        .ref("_btnRecord", &ChatPopup::_btnRecord)
        .ref("_roleInfo", &ChatPopup::_roleInfo);
}

// Splits at the last semicolon, so a name may contain semicolons itself: "A;B;12" gives the name
// "A;B" and hero 12. Without a semicolon the whole value is the name and heroId keeps its default.
InviteLinkValue splitInviteLinkValue(std::string_view value) {
    InviteLinkValue out;
    const size_t at = value.rfind(';');
    if (at == std::string_view::npos) {
        out.name = std::string(value);
        return out;
    }
    out.name = std::string(value.substr(0, at));
    // A part that does not parse as a number, including an empty one, gives hero 0.
    out.heroId = engine::parseDecimal<int32_t>(value.substr(at + 1)).value_or(0);
    return out;
}

}  // namespace features::chat

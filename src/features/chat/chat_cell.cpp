/*
 * Turns one chat line into a placed, tappable cell. Control runs through setData: fillerFor picks
 * the kind of content, contentText and contentColor produce the label's markup, and the label's
 * measured size goes through ChatCellLayout::word to give the positions and the height. The layout
 * functions are pure, so the same inputs give the same geometry. Taps on the name and the link are
 * subscribed again for each new line, while the drag forwarding is set up once per cell and hands
 * events to the surrounding ChatPageDrag.
 */
#include "features/chat/chat_cell.h"

#include <cmath>
#include <cstdlib>
#include <regex>

#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_popup.h"
#include "features/chat/hyper_link_common.h"
#include "features/chat/voice_tool.h"
#include "features/heroes/hero_requests.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_hyperlink.pb.h"

namespace features::chat {

// Only x changes sign between the two sides; y is shared. The name is the exception: it is given
// in the left-hand position and setData shifts it for the player's own row. The card, content and
// arrow share one sign factor, so a new piece that should mirror needs it too.
ChatCellLayout::Word ChatCellLayout::word(bool self, engine::Vec2 labelSize, bool guildMark) {
    const float side = self ? 1.f : -1.f;
    Word w;
    w.card = {side * 210.5f, -69.5f};
    w.time = {side * 210.5f, 0};
    w.name = {-138, -22};
    w.content = {side * 133, -70};
    w.arrow = {side * 142, -77};
    // The bubble reaches 15 past the text on the speaker's side.
    w.bubble = {w.content.x + side * 15, -50};
    w.bubbleSize = {labelSize.x + 30, labelSize.y + 40};
    // The bubble starts 50 below the row's top and is 40 taller than the text. Text 20 high gives
    // 50 + 60 = 110, so the minimum of 114 applies; text 40 high gives 130, which a guild mark
    // still raises to 150.
    w.height = std::max(std::abs(w.bubble.y) + w.bubbleSize.y, guildMark ? 150.f : 114.f);
    return w;
}

// Level 12 has two digits: (2 × 18 + 54) × 0.8 = 72. A negative level is caught first because its
// minus sign would be counted as a digit; 43.2 is the same formula with no digits.
float ChatCellLayout::vipWidth(int vipLevel) {
    if (vipLevel < 0) return 43.2f;
    const int digits = static_cast<int>(std::to_string(vipLevel).size());
    return static_cast<float>(digits * 18 + 54) * 0.8f;
}

// Half the set's offset, then 34 further down: -109 for qm, -127.5 for hh and -126.5 for vt.
float ChatCellLayout::faceAnchorY(FaceSet set) {
    const float b = set == FaceSet::qm ? -150.f : set == FaceSet::hh ? -187.f : -185.f;
    return 0.5f * b - 34;
}

int ChatCellLayout::faceHeight(FaceSet set) {
    const double size = set == FaceSet::vt ? 370 : set == FaceSet::hh ? 375 : 300;
    // The cast drops the fraction before 34 is added: hh gives 187.5, then 187, then 221. The
    // others give 219 for vt and 184 for qm, so the minimum of 114 matters only for a smaller set.
    return std::max(static_cast<int>(0.5 * size) + 34, 114);
}

// Integer division makes the width grow in steps of 30 per five units of duration: 1 to 5 add
// nothing, 6 to 10 add 30. With duration 12, bubbleX 148 and voiceX 133 the result is 60 + 2 × 15
// = 90. Absolute values make both sides of the page give the same width.
int ChatCellLayout::voiceBubbleWidth(int duration, float bubbleX, float voiceX) {
    return 30 * ((duration - 1) / 5) +
           2 * static_cast<int>(std::abs(bubbleX) - std::abs(voiceX));
}

// The order of the tests is the priority: a system line keeps its colour even when it is a
// loudspeaker line, and a loudspeaker line keeps its own even when the player sent it.
std::string ChatCellLayout::contentColor(const module_chat::PBChatContent2& message, bool self) {
    const int channel = message.content().channel_type();
    if (message.speaker_type() == ChatCommon::System || channel == ChatCommon::SystemChannel)
        return ChatCommon::SystemColor;
    if (message.content().content_type() == ChatCommon::LoudSpeaker) return ChatCommon::LoudSpeakerColor;
    if (self) return ChatCommon::ColorBlack;
    return ChatCommon::getChannelColor(channel);
}

// Any code without the vt or hh prefix counts as qm, so the caller should have established that
// the text is a face code.
FaceSet ChatCellLayout::faceSetOf(std::string_view code) {
    if (code.starts_with("#vt_")) return FaceSet::vt;
    if (code.starts_with("#hh_")) return FaceSet::hh;
    return FaceSet::qm;
}

std::string escapeChatText(std::string_view text) {
    // The escaped emoji marker: U+266F, digits, 's', U+266F.
    static const std::regex escapedEmoji("\xE2\x99\xAF([0-9]{1,3})s\xE2\x99\xAF");
    // Escaping comes first and the markers are restored afterwards; the other way round they would
    // be escaped again. "#12s#" comes back intact, while "#1234s#" stays escaped because at most
    // three digits match.
    return std::regex_replace(gui::escapeMarkup(text), escapedEmoji, "#$1s#");
}

// The content type decides first. Types without a case of their own, loudspeaker lines included,
// become a face when their whole text is a known code and plain words otherwise.
ChatFiller fillerFor(const module_chat::PBChatContent2& message) {
    switch (message.content().content_type()) {
        case ChatCommon::Record: return ChatFiller::Record;
        case ChatCommon::RedPack: return ChatFiller::RedPack;
        case ChatCommon::Hyperlink: return ChatFiller::Hyperlink;
        default:
            return ChatCommon::CheckFace(message.content().content()) ? ChatFiller::Face : ChatFiller::Word;
    }
}

namespace {

// Does nothing for a reference the template left empty, and resets z to 0.
void place(engine::Component* c, engine::Vec2 at) {
    if (c) c->gameObject()->transform().setLocalPosition({at.x, at.y, 0});
}

std::string timeText(int32_t seconds) {
    // Widened to 64 bits before multiplying, since present-day seconds times 1000 do not fit in 32
    // bits.
    return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(static_cast<int64_t>(seconds) * 1000),
                                          "{hh}:{mm}");
}

// What the bubble says: a system message's template text, a link's formatted text, a voice
// message's marker, or the player's text escaped.
std::string contentText(const module_chat::PBChatContent2& message, ChatFiller filler) {
    const module_chat::PBChatContent& content = message.content();
    switch (filler) {
        case ChatFiller::Hyperlink: return HyperLinkCommon::LinkText(content.hyperlink());
        case ChatFiller::Record: return core::LanguageUtil::Get("Chat_Sound");
        case ChatFiller::Face: return {};
        default: break;
    }
    if (message.speaker_type() == ChatCommon::System && message.content_template_id() != 0) {
        const std::string key = "SystemSpeak" + std::to_string(message.content_template_id());
        // A template id without a language entry gives an empty text, not the raw key.
        return core::LanguageUtil::ContainsKey(key) ? core::LanguageUtil::Get(key) : std::string();
    }
    // The server's own lines (guild-fight notices) come without a speaker id; a player's text is
    // escaped.
    return escapeChatText(content.content());
}

}  // namespace

void ChatCell::setData(const ChatLine& message) {
    m_message = message;
    if (!message) return;
    const bool self = ChatCommon::isSelf(*message);
    m_filler = fillerFor(*message);
    if (gui::UILabel* name = _name.get()) {
        const std::string speaker = message->speaker_type() == ChatCommon::System
                                        ? core::LanguageUtil::Get("SpeakerTypeName2")
                                        : gui::escapeMarkup(message->speaker_name());
        name->setText(speaker);
    }
    if (gui::UILabel* time = _time.get()) time->setText(timeText(message->time()));
    engine::Vec2 labelSize{0, 0};
    if (gui::UILabel* content = _content.get()) {
        const std::string text = contentText(*message, m_filler);
        content->setText(ChatCommon::getColorStr(text, ChatCellLayout::contentColor(*message, self)));
        // Measured after setText, because the size belongs to the text just set. An empty text, as
        // for a face, counts as zero size.
        labelSize = text.empty() ? engine::Vec2{0, 0} : content->printedSize();
    }
    const ChatCellLayout::Word geometry =
        ChatCellLayout::word(self, labelSize, message->guild_postion() != 0);
    place(_time.get(), geometry.time);
    place(_content.get(), geometry.content);
    if (gui::UILabel* name = _name.get()) {
        engine::Vec2 at = geometry.name;
        // Puts the right edge of the name at 138. For a name 60 wide the shift is 138 + 138 - 60 =
        // 216, so x becomes 78 and 78 + 60 = 138.
        if (self) at.x += ChatCellLayout::ownRowShift(at.x, name->printedSize().x);
        place(name, at);
    }
    if (engine::GameObject* bubble = _bubble.get())
        bubble->transform().setLocalPosition({geometry.bubble.x, geometry.bubble.y, 0});
    m_height = geometry.height;
    // Faces and voice messages replace the text-based height; the other kinds keep it.
    switch (m_filler) {
        case ChatFiller::Face: m_height = static_cast<float>(ChatCellLayout::faceHeight(
                                   ChatCellLayout::faceSetOf(message->content().content())));
            break;
        case ChatFiller::Record: m_height = ChatCellLayout::kVoiceHeight; break;
        default: break;
    }
    forwardDrags();
    if (gui::UIButton* nameButton = _nameButton.get()) {
        // The handler captures the line itself, not the cell's m_message, and the assignment
        // replaces the handle held for the previous line.
        m_nameClick = nameButton->onClicked.subscribe([message] { OnRoleNameClick(*message); }, this);
    }
    if (gui::UIButton* link = _link.get()) {
        // Links and voice messages share this one button, which covers the content's position; for
        // other kinds it is hidden.
        link->gameObject()->setActive(m_filler == ChatFiller::Hyperlink || m_filler == ChatFiller::Record);
        place(link, geometry.content);
        // A tap on the link runs its jump.
        m_linkClick = {};
        if (m_filler == ChatFiller::Hyperlink) {
            m_linkClick = link->onClicked.subscribe(
                [message] { HyperLinkCommon::JumpLinkClick(message->content().hyperlink()); }, this);
        } else if (m_filler == ChatFiller::Record) {
            // A tap plays the voice message (the receiver checks its record id first).
            m_linkClick = link->onClicked.subscribe([message] { VoiceTool::Init().PlayRecord(*message); }, this);
        }
    }
}

// The name and the link pass presses and drags on to the page's drag area, so a drag that
// starts on them scrolls the page; a drag that starts elsewhere on the cell meets the area itself.
void ChatCell::forwardDrags() {
    // setData may run many times on one cell; without this check each run would add another pair
    // of forwards and the page would receive every drag repeatedly.
    if (!m_forwards.empty()) return;
    for (engine::GameObject* part : {_nameButton ? _nameButton->gameObject() : nullptr,
                                     _link ? _link->gameObject() : nullptr}) {
        if (!part) continue;
        engine::Ref<ChatCell> self(this);
        gui::UIEventListener* events = gui::UIEventListener::Get(*part);
        m_forwards += events->subscribePress([self](engine::GameObject&, bool pressed) { if (self) self->passOn(engine::Message::press(pressed)); }, this);
        m_forwards += events->subscribeDrag([self](engine::GameObject&, engine::Vec2 delta) { if (self) self->passOn(engine::Message::drag(delta)); }, this);
    }
}

void ChatCell::passOn(const engine::Message& message) {
    // The drag area is looked up for each event, so the cell may be moved to another page. Outside
    // a drag area the event is dropped.
    if (ChatPageDrag* area = gameObject()->getComponentInParent<ChatPageDrag>())
        engine::deliver(*area->gameObject(), message);
}

// Returns false without a request for the player's own lines, system lines and lines without a
// speaker id; otherwise the result is that of the request.
bool ChatCell::OnRoleNameClick(const module_chat::PBChatContent2& message) {
    if (ChatCommon::isSelf(message) || message.speaker_type() == ChatCommon::System || message.speaker_id() == 0)
        return false;
    return heroes::HeroRequests::RoleInfo(message.speaker_id());
}

void ChatCell::describe(engine::Fields& f) {
    f.ref("_name", &ChatCell::_name)
        .ref("_time", &ChatCell::_time)
        .ref("_content", &ChatCell::_content)
        .ref("_bubble", &ChatCell::_bubble)
        .ref("_link", &ChatCell::_link)
        .ref("_nameButton", &ChatCell::_nameButton);
}

}  // namespace features::chat

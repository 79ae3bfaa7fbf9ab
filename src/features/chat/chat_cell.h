// One message of a chat channel page: the speaker's card, name, VIP plate and time, the bubble
// and what it holds (a text, a face animation, a voice message, a red packet or a link), laid
// out mirrored for the player's own messages. The geometry is plain arithmetic in
// `ChatCellLayout`; `ChatCell` applies it to the cell's template.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/chat/chat_data.h"

namespace engine {
class Fields;
}
namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::chat {

enum class FaceSet { qm, vt, hh };

struct ChatCellLayout {
    static constexpr float kWrapWidth = 336;
    // The text row of another player's message; x is mirrored for the player's own.
    struct Word {
        engine::Vec2 card, time, name, content, arrow, bubble;
        engine::Vec2 bubbleSize;
        float height = 0;
    };
    static Word word(bool self, engine::Vec2 labelSize, bool guildMark);
    // (digits × 18 + 54) × 0.8; 43.2 for a negative level.
    static float vipWidth(int vipLevel);
    // The shift that right-aligns the player's own name row on its rightmost piece.
    static float ownRowShift(float rightmostX, float rightmostWidth) { return 138 - rightmostX - rightmostWidth; }
    static float faceAnchorY(FaceSet set);
    static int faceHeight(FaceSet set);
    static int voiceBubbleWidth(int duration, float bubbleX, float voiceX);
    static constexpr int kVoiceHeight = 130;
    // The colour of the message text.
    static std::string contentColor(const module_chat::PBChatContent2& message, bool self);
    // The face set of a whole-message face code.
    static FaceSet faceSetOf(std::string_view code);
};

// A text from another player as the chat draws it: every markup character escaped except the
// emoji markers ("#12s#") the emoji page inserts.
std::string escapeChatText(std::string_view text);

// What a cell holds, by the message's content type.
enum class ChatFiller { Word, Record, Face, Hyperlink, RedPack };
ChatFiller fillerFor(const module_chat::PBChatContent2& message);

class ChatCell : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _time;
    engine::Ref<gui::UILabel> _content;
    engine::Ref<engine::GameObject> _bubble;
    engine::Ref<gui::UIButton> _link;
    engine::Ref<gui::UIButton> _nameButton;

    void setData(const ChatLine& message);
    // Another player's name asks for that player's role card; one's own does nothing.
    static bool OnRoleNameClick(const module_chat::PBChatContent2& message);
    const ChatLine& message() const { return m_message; }
    ChatFiller filler() const { return m_filler; }
    float height() const { return m_height; }
    static void describe(engine::Fields& f);

private:
    void forwardDrags();
    void passOn(const engine::Message& message);
    ChatLine m_message;
    engine::Subscriptions m_forwards;
    engine::Subscription m_linkClick;
    engine::Subscription m_nameClick;
    ChatFiller m_filler = ChatFiller::Word;
    float m_height = 0;
};

}  // namespace features::chat

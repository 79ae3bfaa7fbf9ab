// The chat screen's arithmetic: the tab strip, the send rules, the cell geometry (another
// player's line, the own row's right alignment, VIP plates, faces and voice bubbles), the
// filler chosen by content type, and the escaping of other players' text.
#include <gtest/gtest.h>

#include "features/chat/chat_cell.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_popup.h"
#include "features/chat/face_pages.h"
#include "features/chat/loud_speaker.h"
#include "protocol/module_chat.pb.h"

namespace {

using features::chat::ChatCellLayout;
using features::chat::ChatSendRules;
using features::chat::ChatTabLayout;
using features::chat::FaceSet;

// The second argument says whether channel 2, the guild, gets a tab. Leaving it out moves channel
// 6 up to the third place at 13.5, while the tab width stays as it was counted from four channels.
TEST(ChatTabs, EqualSharesCountedBeforeTheGuildTabIsLeftOut) {
    const auto four = ChatTabLayout::layout({1, 3, 2, 6}, true);
    // A wrong count has to stop the test here, because the loop below reads four[0] to four[3].
    ASSERT_EQ(four.size(), 4u);
    // w = 135, step 108, first at -202.5, collider 127.
    const float xs[] = {-202.5f, -94.5f, 13.5f, 121.5f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(four[i].x, xs[i]);
        EXPECT_FLOAT_EQ(four[i].y, -134);
        EXPECT_FLOAT_EQ(four[i].colliderWidth, 127);
    }
    const auto three = ChatTabLayout::layout({1, 3, 2, 6}, false);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].channel, 6);
    EXPECT_FLOAT_EQ(three[2].x, 13.5f);
    EXPECT_FLOAT_EQ(three[2].colliderWidth, 127);  // still a quarter
    // Four tabs are 135 wide, so two equal shares of the same strip would be 270 each; the cap of
    // 140 decides instead.
    EXPECT_EQ(ChatTabLayout::width(2), 140);        // capped
    EXPECT_FLOAT_EQ(ChatTabLayout::privateDotX(135), 35.5f);
}

// The third argument tells whether a private partner is picked, which matters on channel 3: "hi"
// is refused without one and sent with one. On channel 1 the same false is no obstacle.
TEST(ChatSend, CutEmptyAndPrivateWithoutAPartner) {
    const std::string seventyFive(75, 'x');
    auto r = ChatSendRules::check(seventyFive, 1, false);
    EXPECT_EQ(r.outcome, ChatSendRules::Outcome::Send);
    // Text that is too long is cut and not refused: 75 characters go in, the outcome is still Send
    // and 70 come out.
    EXPECT_EQ(r.text.size(), 70u);
    EXPECT_EQ(ChatSendRules::check("", 1, false).outcome, ChatSendRules::Outcome::Empty);
    EXPECT_EQ(ChatSendRules::check("hi", 3, false).outcome, ChatSendRules::Outcome::NoPartner);
    EXPECT_EQ(ChatSendRules::check("hi", 3, true).outcome, ChatSendRules::Outcome::Send);
    // 70 characters of two bytes each are 140 bytes; none is split.
    std::string wide;
    for (int i = 0; i < 75; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(ChatSendRules::check(wide, 1, false).text.size(), 140u);
}

// The first argument selects the own row, whose x values mirror the other player's: content at
// -133 becomes 133 and the bubble at -148 becomes 148. The bubble is 30 wider and 40 higher than
// its text, so 200 by 24 gives 230 by 64.
TEST(ChatCellGeometry, AnotherPlayersLineAndTheOwnRow) {
    const auto other = ChatCellLayout::word(false, {200, 24}, false);
    EXPECT_FLOAT_EQ(other.card.x, -210.5f);
    EXPECT_FLOAT_EQ(other.card.y, -69.5f);
    EXPECT_FLOAT_EQ(other.content.x, -133);
    EXPECT_FLOAT_EQ(other.bubble.x, -148);
    EXPECT_FLOAT_EQ(other.bubbleSize.x, 230);
    EXPECT_FLOAT_EQ(other.bubbleSize.y, 64);
    EXPECT_FLOAT_EQ(other.height, 114);  // 50 + 64 is below the least height
    const auto own = ChatCellLayout::word(true, {336, 96}, true);
    EXPECT_FLOAT_EQ(own.content.x, 133);
    EXPECT_FLOAT_EQ(own.arrow.x, 142);
    EXPECT_FLOAT_EQ(own.bubble.x, 148);
    EXPECT_FLOAT_EQ(own.height, 186);  // 50 + 136
    // A 10 by 10 text would need 50 + (10 + 40) = 100, so with the third argument true a floor of
    // 150 applies. The 186 above already exceeds that floor and stands.
    EXPECT_FLOAT_EQ(ChatCellLayout::word(false, {10, 10}, true).height, 150);
    // A row that starts at -138 and is 100 wide ends at -38; moved by 176 it ends at 138, the
    // mirror image of its start.
    EXPECT_FLOAT_EQ(ChatCellLayout::ownRowShift(-138, 100), 176);
}

TEST(ChatCellGeometry, VipPlatesFacesAndVoiceBubbles) {
    // The three widths are 5, 4 and 3 times 14.4: a level of two digits, a level of one digit, and
    // a negative level that adds no digit.
    EXPECT_FLOAT_EQ(ChatCellLayout::vipWidth(12), 72);
    EXPECT_FLOAT_EQ(ChatCellLayout::vipWidth(3), 57.6f);
    EXPECT_FLOAT_EQ(ChatCellLayout::vipWidth(-1), 43.2f);
    EXPECT_EQ(ChatCellLayout::faceHeight(FaceSet::qm), 184);
    EXPECT_EQ(ChatCellLayout::faceHeight(FaceSet::vt), 219);
    EXPECT_EQ(ChatCellLayout::faceHeight(FaceSet::hh), 221);
    EXPECT_FLOAT_EQ(ChatCellLayout::faceAnchorY(FaceSet::qm), -109);
    EXPECT_EQ(ChatCellLayout::faceSetOf("#hh_2#"), FaceSet::hh);
    // One width for 1 to 5 seconds, the next for 6 to 10.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(ChatCellLayout::voiceBubbleWidth(s, -148, -120), 56) << s;
    // Seconds 5 and 6 are the edge between two steps, and crossing it adds 30 to the width.
    for (int s = 6; s <= 10; ++s) EXPECT_EQ(ChatCellLayout::voiceBubbleWidth(s, -148, -120), 86) << s;
}

TEST(ChatCells, FillerByContentTypeAndColours) {
    module_chat::PBChatContent2 m;
    m.mutable_content()->set_channel_type(1);
    struct Case {
        int type;
        std::string text;
        features::chat::ChatFiller filler;
    } cases[] = {
        {1, "hello", features::chat::ChatFiller::Word},
        {1, "#vt_4#", features::chat::ChatFiller::Face},
        {2, "#:Record:#abc", features::chat::ChatFiller::Record},
        {3, "luck", features::chat::ChatFiller::RedPack},
        {4, "link", features::chat::ChatFiller::Hyperlink},
        {5, "loud", features::chat::ChatFiller::Word},
    };
    // One message is refilled for each case, so type and text must both be set before fillerFor
    // reads them. Content type 1 alone does not decide: "hello" gives Word and "#vt_4#" gives
    // Face.
    for (const Case& c : cases) {
        m.mutable_content()->set_content_type(c.type);
        m.mutable_content()->set_content(c.text);
        EXPECT_EQ(features::chat::fillerFor(m), c.filler) << c.type << " " << c.text;
    }
    m.mutable_content()->set_content_type(1);
    EXPECT_EQ(ChatCellLayout::contentColor(m, false), "f47900");
    EXPECT_EQ(ChatCellLayout::contentColor(m, true), "000000");
    m.mutable_content()->set_content_type(5);
    EXPECT_EQ(ChatCellLayout::contentColor(m, true), "ffff00");
    // The content type is still 5 here, so the change from ffff00 to e10000 shows that speaker
    // type 2 outranks it.
    m.set_speaker_type(2);
    EXPECT_EQ(ChatCellLayout::contentColor(m, true), "e10000");
}

TEST(ChatCells, OtherPlayersMarkupIsEscapedButEmojiMarkersStay) {
    const std::string shown =
        features::chat::escapeChatText("[e10000]System[-] says #12s# and #qm_1#");
    EXPECT_EQ(shown.find("[e10000]"), std::string::npos);
    EXPECT_EQ(shown.find("[-]"), std::string::npos);
    EXPECT_NE(shown.find("#12s#"), std::string::npos);
    // A face marker inside a longer line does not come through as typed, unlike the emoji marker
    // before it.
    EXPECT_EQ(shown.find("#qm_1#"), std::string::npos);
}

}  // namespace

namespace {

using features::chat::FacePages;

// Pages count from 1 and places on a page from 0. The 21 faces of "qm" fill pages of 8, 8 and 5,
// so place 0 of page 3 is number 2 x 8 + 0 + 1 = 17.
TEST(FacePages, PagingAndSnap) {
    const auto& qm = FacePages::set("qm");
    EXPECT_EQ(FacePages::pageCount(qm), 3);
    EXPECT_EQ(FacePages::itemsOnPage(qm, 1), 8);
    EXPECT_EQ(FacePages::itemsOnPage(qm, 2), 8);
    EXPECT_EQ(FacePages::itemsOnPage(qm, 3), 5);
    // A page past the last holds nothing, so asking for it is allowed and gives 0.
    EXPECT_EQ(FacePages::itemsOnPage(qm, 4), 0);
    EXPECT_EQ(FacePages::itemNumber(qm, 0, 3), 17);
    const auto& emoji = FacePages::set("emoji");
    // The first emoji page holds 24, so the second runs from 25 to 45, which is 21 items.
    EXPECT_EQ(FacePages::itemsOnPage(emoji, 2), 21);
    EXPECT_EQ(FacePages::itemNumber(emoji, 0, 2), 25);
    EXPECT_EQ(FacePages::itemNumber(emoji, 20, 2), 45);
    // Four a row of 160, centred; the second row 200 lower.
    EXPECT_FLOAT_EQ(FacePages::gridPosition(qm, 0).x, -240);
    EXPECT_FLOAT_EQ(FacePages::gridPosition(qm, 5).x, -80);
    EXPECT_FLOAT_EQ(FacePages::gridPosition(qm, 5).y, -200);
    EXPECT_FLOAT_EQ(FacePages::dotX(0, 3), -50);
    EXPECT_FLOAT_EQ(FacePages::dotX(2, 3), 50);
    // A positive offset leads to the page before and a negative one to the page after. An offset
    // of 100.9 still snaps back while 101 turns, and pages 1 and 3 hold at the ends.
    struct Snap {
        int current;
        float offset;
        int target;
    } snaps[] = {{2, 101, 1}, {2, 100.9f, 2}, {2, -101, 3}, {1, 150, 1}, {3, -150, 3}, {2, 0, 2}};
    for (const Snap& s : snaps)
        EXPECT_EQ(FacePages::snapTarget(s.current, s.offset, 3), s.target) << s.current << " " << s.offset;
    EXPECT_EQ(FacePages::emojiMarker("12"), "#12s#");
    // A name that is not a number falls back to 0 and is not put into the marker.
    EXPECT_EQ(FacePages::emojiMarker("smile"), "#0s#");
    EXPECT_EQ(FacePages::faceMarker(qm, 5), "#qm_5#");
}

}  // namespace

namespace {

using features::chat::LoudSpeakerLayout;

TEST(LoudSpeaker, WidthSplitAndLimit) {
    // Font 22: an ASCII character 11 wide, any other 22.
    EXPECT_FLOAT_EQ(LoudSpeakerLayout::textWidth("ab", 22), 22);
    EXPECT_FLOAT_EQ(LoudSpeakerLayout::textWidth("a\xE5\xAE\xAB", 22), 33);  // "a宫"
    // The literal is broken before "cd" because c and d are hex digits: written in one piece they
    // would be read as part of the \xAB escape.
    const auto split = LoudSpeakerLayout::split("ab\xE5\xAE\xAB\xE5\xAE\xAB" "cd", 22, 50);
    EXPECT_EQ(split.first, "ab\xE5\xAE\xAB");  // 11 + 11 + 22 = 44; the next 22 would pass 50
    EXPECT_EQ(split.second, "\xE5\xAE\xAB" "cd");
    EXPECT_EQ(LoudSpeakerLayout::split("short", 22, 366).second, "");
    EXPECT_FLOAT_EQ(LoudSpeakerLayout::vipWidth(12, 0.8f), 72);
    // A negative level still takes three units of 18, while level 0 takes no room.
    EXPECT_FLOAT_EQ(LoudSpeakerLayout::vipWidth(-1, 1), 54);
    EXPECT_FLOAT_EQ(LoudSpeakerLayout::vipWidth(0, 1), 0);
    EXPECT_EQ(LoudSpeakerLayout::maxInputNum(), 15);  // no text table: the default
}

}  // namespace

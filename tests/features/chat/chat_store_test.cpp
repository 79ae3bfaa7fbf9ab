// The chat store against relayed messages: the history of 20 a key, system and loudspeaker
// lines also in the public channel, private lines in both directions with the partner list,
// the block list by role, the three ways of reading a key, and the whole-message faces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_data.h"
#include "features/chat/chat_handlers.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/panel_manager.h"

namespace {

using features::chat::ChatCommon;
using features::chat::ChatData;
namespace mchat = module_chat;

constexpr int kSelf = 4242;

mchat::PBMsgChatSpeakRes line(int channel, int speakerId, const std::string& name, const std::string& text,
                              int speakerType = ChatCommon::Player, int contentType = ChatCommon::Word) {
    mchat::PBMsgChatSpeakRes res;
    mchat::PBChatContent2* c = res.mutable_chat_content();
    c->set_speaker_type(speakerType);
    c->set_speaker_id(speakerId);
    c->set_speaker_name(name);
    c->mutable_content()->set_channel_type(channel);
    c->mutable_content()->set_content_type(contentType);
    c->mutable_content()->set_content(text);
    c->mutable_role_display()->set_role_id(speakerId);
    c->mutable_role_display()->set_role_name(name);
    return res;
}

class ChatStoreTest : public ::testing::Test {
protected:
    ChatStoreTest() {
        app::PlayerData::Instance().roleId = kSelf;
        app::PlayerData::Instance().roleName = "Lan Ruo";
        for (int id : {core::MsgID::CHAT_PUSH, core::MsgID::CHAT_NOTIFY, core::MsgID::CHAT_INPUTLABEL_CLEAR,
                       core::MsgID::UPDATE_PRIVATE_NAME}) {
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); });
        }
        ui::BroadcastLaneHooks lanes;
        lanes.showLoudSpeakerBroadcast = [this](const mchat::PBChatContent2& m) {
            loudspeaker.push_back(m.content().content());
        };
        ui::PanelManager::setBroadcastLanes(std::move(lanes));
    }
    ~ChatStoreTest() override {
        m_subs.reset();
        engine::resetAllServices();
    }
    static ChatData& store() { return ChatData::Instance(); }
    static std::vector<std::string> texts(const features::chat::ChatLines& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l->content().content());
        return out;
    }
    void relay(const mchat::PBMsgChatSpeakRes& res) {
        features::chat::ChatReceive::onRefreshChat(mchat::ID_CHAT_SPEAK_RES,
                                                   std::make_shared<mchat::PBMsgChatSpeakRes>(res));
        core::MsgManager::Instance().Update(0);
    }

    engine::World world;
    engine::LogCapture log;
    engine::Subscriptions m_subs;
    std::vector<int32_t> posted;
    std::vector<std::string> loudspeaker;
};

TEST_F(ChatStoreTest, PushesKeepTwentyAndCopySystemLoudspeakerAndPrivateLines) {
    // Twenty relayed lines on the public channel, the first read: the 20th empties the read list.
    for (int i = 0; i < 3; ++i) store().SetChatData(line(1, 7, "Yun", "old" + std::to_string(i)));
    store().GetChatChannelData("1", 0, true);
    EXPECT_EQ(store().readCount("1"), 3u);
    for (int i = 0; i < 20; ++i) store().SetChatData(line(1, 7, "Yun", "n" + std::to_string(i)));
    EXPECT_EQ(store().readCount("1"), 0u);
    EXPECT_EQ(store().unreadCount("1"), 20u);
    store().SetChatData(line(1, 7, "Yun", "n20"));
    EXPECT_EQ(texts(store().GetChatChannelData("1", -1, false)).front(), "n1");

    struct Case {
        mchat::PBMsgChatSpeakRes res;
        std::vector<std::pair<std::string, size_t>> unread;  // key, count after
        size_t lanes;
    };
    store().Clear();
    const Case cases[] = {
        // A system line on channel 4: under 4 and once under 1.
        {line(4, 0, "System", "sys", ChatCommon::System), {{"4", 1}, {"1", 1}}, 0},
        // A system line on channel 1: once.
        {line(1, 0, "System", "sys1", ChatCommon::System), {{"1", 2}}, 0},
        // A loudspeaker line: under 5, under 1, and on its lane.
        {line(5, 9, "Mu", "loud", ChatCommon::Player, ChatCommon::LoudSpeaker), {{"5", 1}, {"1", 3}}, 1},
        // A private line from role 501: under 3 and under its conversation.
        {line(3, 501, "Yun", "hi"), {{"3", 1}, {"p501", 1}}, 1},
    };
    for (const Case& c : cases) {
        store().SetChatData(c.res);
        for (const auto& [key, count] : c.unread) EXPECT_EQ(store().unreadCount(key), count) << key;
        EXPECT_EQ(loudspeaker.size(), c.lanes);
    }
    ASSERT_TRUE(store().privateChatRoleIdsList());
    EXPECT_EQ(store().privateChatRoleIdsList()->back(), "p501");

    // The player's own private line to role 77: under the partner's conversation, partners untouched.
    auto own = line(3, kSelf, "Lan Ruo", "to Jin");
    own.mutable_chat_content()->mutable_content()->set_to_speaker_id(77);
    own.mutable_chat_content()->set_to_speaker_name("Jin");
    store().SetChatData(own);
    EXPECT_EQ(store().unreadCount("p77"), 1u);
    EXPECT_EQ(store().privateChatRoleIdsList()->size(), 1u);
}

TEST_F(ChatStoreTest, ConversationsAreKeyedByRoleNotByName) {
    // Role 1 named "23a" and role 12 named "3a" would share "123a" by name.
    store().SetChatData(line(3, 1, "23a", "from one"));
    store().SetChatData(line(3, 12, "3a", "from twelve"));
    EXPECT_EQ(texts(store().GetChatChannelData("1", -1, false)).size(), 0u);
    EXPECT_EQ(texts(store().GetChatChannelData("1", 0, false)).size(), 0u);
    EXPECT_EQ(texts(store().GetChatChannelData(ChatCommon::conversationKey(1), -1, false)),
              std::vector<std::string>{"from one"});
    EXPECT_EQ(texts(store().GetChatChannelData(ChatCommon::conversationKey(12), -1, false)),
              std::vector<std::string>{"from twelve"});
    // A role of another server gets its own conversation.
    auto far = line(3, 1, "23a", "far away");
    far.mutable_chat_content()->mutable_role_display()->set_erating_id(9);
    store().SetChatData(far);
    EXPECT_EQ(store().unreadCount("p1@9"), 1u);
}

TEST_F(ChatStoreTest, AnOwnLineToAnotherServersRoleSitsInItsConversation) {
    auto far = [](const std::string& text) {
        auto res = line(3, 1, "23a", text);
        res.mutable_chat_content()->mutable_role_display()->set_erating_id(9);
        return res;
    };
    auto own = [](std::int32_t to, const std::string& text) {
        auto res = line(3, kSelf, "Lan Ruo", text);
        res.mutable_chat_content()->mutable_content()->set_to_speaker_id(to);
        return res;
    };
    // Role 1 of server 9 writes, the player answers (the relayed line names role 1 only), and
    // role 1 writes again: one conversation, in the order the lines came.
    store().SetChatData(far("hello from afar"));
    store().SetChatData(own(1, "hello back"));
    store().SetChatData(far("how are you?"));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@9", 0, false)),
              (std::vector<std::string>{"hello from afar", "hello back", "how are you?"}));
    EXPECT_EQ(store().unreadCount("p1"), 0u) << "no conversation with a role 1 of this server";
    EXPECT_EQ(store().unreadCount("3"), 3u);

    // With no line from the partner yet, the current partner names its server.
    auto partner = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
    partner->mutable_role_display()->set_role_id(5);
    partner->mutable_role_display()->set_role_name("Qiu");
    partner->mutable_role_display()->set_erating_id(4);
    store().setCurPrivateChatData(partner);
    store().SetChatData(own(5, "first words"));
    EXPECT_EQ(texts(store().GetChatChannelData("p5@4", -1, false)),
              std::vector<std::string>{"first words"});
    EXPECT_EQ(store().unreadCount("p5"), 0u);
}

// Two partners of other servers share role id 1. The player writes to the one of server 9 while
// the one of server 4 writes in between: the relayed own line (naming role 1 alone) goes into
// the conversation it was written to, not into that of whoever wrote last.
TEST_F(ChatStoreTest, AnOwnLineGoesToThePartnerItWasWrittenToWhenTwoShareARoleId) {
    auto from = [](std::int32_t server, const std::string& text) {
        auto res = line(3, 1, "23a", text);
        res.mutable_chat_content()->mutable_role_display()->set_erating_id(server);
        return res;
    };
    auto own = [](const std::string& text) {
        auto res = line(3, kSelf, "Lan Ruo", text);
        res.mutable_chat_content()->mutable_content()->set_to_speaker_id(1);
        return res;
    };
    store().SetChatData(from(9, "from nine"));
    store().noteSentPrivateLine(1, 9);
    store().SetChatData(from(4, "from four"));
    store().SetChatData(own("to nine"));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@9", 0, false)),
              (std::vector<std::string>{"from nine", "to nine"}));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@4", 0, false)),
              std::vector<std::string>{"from four"});
    // Two lines sent, to server 4 then to server 9: their relays find their own conversations.
    store().noteSentPrivateLine(1, 4);
    store().noteSentPrivateLine(1, 9);
    store().SetChatData(own("to four"));
    store().SetChatData(own("to nine again"));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@4", 0, false)),
              (std::vector<std::string>{"from four", "to four"}));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@9", 0, false)),
              (std::vector<std::string>{"from nine", "to nine", "to nine again"}));
}

// A line to one partner of role id 1 that the server refused is never relayed; the next line,
// to another partner of role id 1 on another server, goes into that partner's conversation: the
// relay names its partner, and the refused line's record does not take it.
TEST_F(ChatStoreTest, ARefusedLinesRecordDoesNotTakeTheNextLineToAnotherPartner) {
    auto own = [](const std::string& partnerName, const std::string& text) {
        auto res = line(3, kSelf, "Lan Ruo", text);
        res.mutable_chat_content()->mutable_content()->set_to_speaker_id(1);
        res.mutable_chat_content()->set_to_speaker_name(partnerName);
        return res;
    };
    store().noteSentPrivateLine(1, 9, "Lan");  // refused: no relay comes back
    store().noteSentPrivateLine(1, 4, "Mei");
    store().SetChatData(own("Mei", "to four"));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@4", 0, false)), std::vector<std::string>{"to four"});
    EXPECT_TRUE(store().GetChatChannelData("p1@9", 0, false).empty());
    // A relay whose name no sent line holds takes the oldest line to that role id.
    store().SetChatData(own("Someone", "to nine"));
    EXPECT_EQ(texts(store().GetChatChannelData("p1@9", 0, false)), std::vector<std::string>{"to nine"});
}

TEST_F(ChatStoreTest, ReadingAKeyByTypeWithAndWithoutClearing) {
    for (int i = 0; i < 2; ++i) store().PushChannelData("2", std::make_shared<mchat::PBChatContent2>(line(2, 7, "Yun", "r" + std::to_string(i)).chat_content()));
    store().GetChatChannelData("2", 0, true);
    for (int i = 0; i < 3; ++i) store().PushChannelData("2", std::make_shared<mchat::PBChatContent2>(line(2, 7, "Yun", "u" + std::to_string(i)).chat_content()));
    EXPECT_EQ(texts(store().GetChatChannelData("2", -1, false)), (std::vector<std::string>{"u0", "u1", "u2"}));
    EXPECT_EQ(texts(store().GetChatChannelData("2", 1, false)), (std::vector<std::string>{"r0", "r1"}));
    EXPECT_EQ(texts(store().GetChatChannelData("2", 0, true)),
              (std::vector<std::string>{"r0", "r1", "u0", "u1", "u2"}));
    EXPECT_TRUE(store().GetChatChannelData("2", -1, false).empty());
    EXPECT_EQ(store().readCount("2"), 5u);
    // An unknown key reads empty and leaves empty lists behind.
    EXPECT_TRUE(store().GetChatChannelData("nothing", 0, true).empty());
}

TEST_F(ChatStoreTest, BlockedRolesPostNothingWhateverTheirName) {
    store().ShieldRole(501);
    relay(line(1, 501, "Yun", "blocked"));
    relay(line(1, 501, "Renamed Yun", "still blocked"));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(store().unreadCount("1"), 0u);
    // Another player taking the blocked player's name is heard.
    relay(line(1, 502, "Yun", "heard"));
    EXPECT_EQ(store().unreadCount("1"), 1u);
    EXPECT_EQ(posted, (std::vector<int32_t>{core::MsgID::CHAT_NOTIFY, core::MsgID::CHAT_PUSH}));
}

TEST_F(ChatStoreTest, OwnTextClearsTheInputOnlyForTheRolesOwnId) {
    relay(line(1, kSelf, "Lan Ruo", "mine"));
    EXPECT_EQ(posted.front(), core::MsgID::CHAT_INPUTLABEL_CLEAR);
    posted.clear();
    relay(line(1, kSelf, "Lan Ruo", "#qm_3#"));  // a face leaves the input alone
    relay(line(1, 99, "Lan Ruo", "same name, other role"));
    EXPECT_EQ(std::count(posted.begin(), posted.end(), core::MsgID::CHAT_INPUTLABEL_CLEAR), 0);
    auto error = line(1, kSelf, "Lan Ruo", "refused");
    error.set_err_code(3);
    relay(error);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "chat error"));
}

TEST_F(ChatStoreTest, TheSixthPartnerPushesOutTheLeastRecent) {
    auto partner = [](int id) {
        auto r = std::make_shared<mchat::PBMsgChatRoleInfoRes>();
        r->mutable_role_display()->set_role_id(id);
        return r;
    };
    for (int id = 1; id <= 5; ++id) store().SetPrivateChatRoleIds(partner(id));
    store().SetPrivateChatRoleIds(partner(2));  // again: moved to the end
    EXPECT_EQ(*store().privateChatRoleIdsList(), (std::vector<std::string>{"p1", "p3", "p4", "p5", "p2"}));
    store().SetPrivateChatRoleIds(partner(6));
    EXPECT_EQ(*store().privateChatRoleIdsList(), (std::vector<std::string>{"p3", "p4", "p5", "p2", "p6"}));
    EXPECT_EQ(store().GetPrivateChatRoleIds("p1"), nullptr);
    EXPECT_EQ(store().GetLeastPrivateRoleInfo()->role_display().role_id(), 6);
    // A record without a display is no partner.
    store().setCurPrivateChatData(std::make_shared<mchat::PBMsgChatRoleInfoRes>());
    core::MsgManager::Instance().Update(0);
    EXPECT_EQ(store().CurPrivateChatData(), nullptr);
    EXPECT_TRUE(posted.empty());
}

TEST_F(ChatStoreTest, GuildFightNoticeReplacesTheFightChannel) {
    store().PushChannelData("6", std::make_shared<mchat::PBChatContent2>(line(6, 7, "Yun", "old").chat_content()));
    auto closed = std::make_shared<mchat::PBMsgGuildFightChannelNotify>();
    store().setGuildFightChannelData(closed);
    EXPECT_EQ(store().unreadCount("6"), 1u);
    auto open = std::make_shared<mchat::PBMsgGuildFightChannelNotify>();
    open->set_enter_status(true);
    open->set_guild_name_challenger("Jade");
    open->set_guild_name_defender("Pearl");
    store().setGuildFightChannelData(open);
    const auto lines = store().GetChatChannelData("6", 0, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->speaker_type(), ChatCommon::System);
}

TEST(ChatCommon, FacesChannelsAndCuts) {
    EXPECT_TRUE(ChatCommon::CheckFace("#qm_21#"));
    EXPECT_FALSE(ChatCommon::CheckFace("#qm_22#"));
    EXPECT_FALSE(ChatCommon::CheckFace("look #qm_1# here"));
    EXPECT_EQ(ChatCommon::GetFace("#hh_3#"), "face_Ani/face_hh_3");
    EXPECT_EQ(ChatCommon::GetFace(""), "");
    EXPECT_EQ(ChatCommon::mSymbols().size(), 61u);
    EXPECT_EQ(ChatCommon::getChannelColor(4), "e10000");
    EXPECT_EQ(ChatCommon::getMiniChatChannelColor(1), "ffffff");
    EXPECT_EQ(ChatCommon::getMiniChatChannelColor(9), "ffffff");
    EXPECT_EQ(ChatCommon::getColorStr("", std::string_view("ff0000")), "");
    EXPECT_EQ(ChatCommon::getChannelName(4), "");  // no text table loaded

    // Cuts never split a character: "é" is two bytes, the emoji four bytes and two UTF-16 units.
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z";
    EXPECT_EQ(features::chat::cutCodePoints(text, 2), "a\xC3\xA9");
    EXPECT_EQ(features::chat::cutCodePoints(text, 3), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(features::chat::cutUtf16Units(text, 3), "a\xC3\xA9");
    EXPECT_EQ(features::chat::cutUtf16Units(text, 4), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(features::chat::utf16Length(text), 5);
    EXPECT_EQ(features::chat::cutCodePoints("ab\xC3", 5),
              "ab");  // a truncated sequence is left out
}

}  // namespace

// Two accounts on one world through two bare clients: a private line of one reaches the other as
// a notice and comes back to its speaker, a public line reaches everyone online, and a line to a
// role that is offline or unknown, or an empty one, is refused and reaches nobody. The role card
// of another account is answered from its state.
#include <gtest/gtest.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mchat = module_chat;
namespace mc = module_core;
using testserver::WorldClient;

mchat::PBMsgChatSpeakReq line(std::int32_t channel, const std::string& text,
                              std::int32_t to = 0) {
    mchat::PBMsgChatSpeakReq req;
    req.mutable_chat_content()->set_channel_type(channel);
    req.mutable_chat_content()->set_content_type(1);
    req.mutable_chat_content()->set_content(text);
    if (to != 0) req.mutable_chat_content()->set_to_speaker_id(to);
    return req;
}

int countOf(const WorldClient& client, protocol::MessageId id) {
    int n = 0;
    for (const auto& frame : client.received()) n += frame.id == id ? 1 : 0;
    return n;
}

// Alice (role 20001) and Bob (role 20002) online, Carol (role 20003) known but offline.
class ChatWorldTest : public ::testing::Test {
protected:
    ChatWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "chat").empty());
        testserver::PlayerState a = testserver::sampleAccount("alice", "Su Yun", 20001);
        a.level = 15;
        a.vipLevel = 3;
        a.friends = {"bob"};
        world->addAccount(a);
        testserver::PlayerState b = testserver::sampleAccount("bob", "Lan Xi", 20002);
        b.level = 31;
        b.guildId = 77;
        world->addAccount(b);
        world->addAccount(testserver::sampleAccount("carol", "Mu Qin", 20003));
    }
    void SetUp() override {
        ASSERT_TRUE(alice.login("alice"));
        ASSERT_TRUE(bob.login("bob"));
        ASSERT_TRUE(alice.waitFor(mc::ID_ROLE_BASE_RES));
        ASSERT_TRUE(bob.waitFor(mc::ID_ROLE_BASE_RES));
    }
    static mchat::PBChatContent2 heard(WorldClient& client) {
        auto frame = client.waitFor(mchat::ID_CHAT_SPEAK_RES);
        EXPECT_TRUE(frame) << "no line heard";
        if (!frame) return {};
        auto res = frame->as<mchat::PBMsgChatSpeakRes>();
        EXPECT_TRUE(res);
        return res ? res->chat_content() : mchat::PBChatContent2{};
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient alice{server.port()};
    WorldClient bob{server.port()};
};

TEST_F(ChatWorldTest, APrivateLineReachesItsListenerAsANoticeAndComesBackToItsSpeaker) {
    alice.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPrivateChannel, "tea?", 20002));
    for (WorldClient* client : {&bob, &alice}) {
        const mchat::PBChatContent2 said = heard(*client);
        EXPECT_EQ(said.content().content(), "tea?");
        EXPECT_EQ(said.content().channel_type(), testserver::kChatPrivateChannel);
        EXPECT_EQ(said.content().to_speaker_id(), 20002);
        EXPECT_EQ(said.speaker_type(), testserver::kChatSpeakerPlayer);
        // The speaker as the server knows her.
        EXPECT_EQ(said.speaker_id(), 20001);
        EXPECT_EQ(said.speaker_name(), "Su Yun");
        EXPECT_EQ(said.speaker_level(), 15);
        EXPECT_EQ(said.speaker_vip(), 3);
        EXPECT_EQ(said.role_display().role_name(), "Su Yun");
        EXPECT_EQ(said.to_speaker_name(), "Lan Xi");
    }
    alice.drain();
    bob.drain();
    EXPECT_EQ(countOf(alice, mchat::ID_CHAT_SPEAK_RES), 1);
    EXPECT_EQ(countOf(bob, mchat::ID_CHAT_SPEAK_RES), 1);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(ChatWorldTest, APublicLineReachesEveryoneOnline) {
    bob.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPublicChannel, "good morning"));
    for (WorldClient* client : {&alice, &bob}) {
        const mchat::PBChatContent2 said = heard(*client);
        EXPECT_EQ(said.content().content(), "good morning");
        EXPECT_EQ(said.speaker_id(), 20002);
        EXPECT_EQ(said.speaker_level(), 31);
        EXPECT_FALSE(said.has_to_speaker_name());
    }
}

TEST_F(ChatWorldTest, RefusedLinesReachNobody) {
    struct Case {
        mchat::PBMsgChatSpeakReq request;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        {line(testserver::kChatPrivateChannel, "are you there?", 20003), err_code::E_PLAYER_OFFLINE},
        {line(testserver::kChatPrivateChannel, "who?", 29999), err_code::ERR_NOT_FOUND},
        {line(testserver::kChatPublicChannel, ""), err_code::ERR_INVALID_PARAME},
        {line(testserver::kChatPrivateChannel, "", 20002), err_code::ERR_INVALID_PARAME},
        {line(4, "a system line from a player"), err_code::ERR_INVALID_PARAME},
    };
    std::vector<std::int32_t> codes;
    for (const Case& c : cases) {
        alice.send(mchat::ID_CHAT_SPEAK_REQ, c.request);
        ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
        codes.push_back(c.code);
    }
    EXPECT_EQ(alice.errorCodes(), codes);
    const auto refusals = world->refusals();
    ASSERT_EQ(refusals.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(refusals[i].account, "alice");
        EXPECT_EQ(refusals[i].request, mchat::ID_CHAT_SPEAK_REQ);
        EXPECT_EQ(refusals[i].code, codes[i]);
    }
    bob.drain();
    alice.drain();
    EXPECT_EQ(countOf(bob, mchat::ID_CHAT_SPEAK_RES), 0);
    EXPECT_EQ(countOf(alice, mchat::ID_CHAT_SPEAK_RES), 0);
    EXPECT_TRUE(bob.errorCodes().empty());

    // Once Carol is online the same line reaches her.
    WorldClient carol(server.port());
    ASSERT_TRUE(carol.login("carol"));
    alice.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPrivateChannel, "there you are", 20003));
    EXPECT_EQ(heard(carol).content().content(), "there you are");
}

TEST_F(ChatWorldTest, AnotherRolesCardComesFromItsState) {
    mchat::PBMsgChatRoleInfoReq ask;
    ask.set_role_id(20002);
    alice.send(mchat::ID_CHAT_ROLE_INFO_REQ, ask);
    auto frame = alice.waitFor(mchat::ID_CHAT_ROLE_INFO_RES);
    ASSERT_TRUE(frame);
    auto card = frame->as<mchat::PBMsgChatRoleInfoRes>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role_display().role_id(), 20002);
    EXPECT_EQ(card->role_display().role_name(), "Lan Xi");
    EXPECT_EQ(card->role_display().role_lvl(), 31);
    EXPECT_EQ(card->guild_id(), 77u);
    EXPECT_TRUE(card->is_friend()) << "bob is in alice's friends";

    // The friendship is the asker's: bob has no friends, and carol's card answers offline too.
    ask.set_role_id(20003);
    bob.send(mchat::ID_CHAT_ROLE_INFO_REQ, ask);
    frame = bob.waitFor(mchat::ID_CHAT_ROLE_INFO_RES);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->as<mchat::PBMsgChatRoleInfoRes>()->role_display().role_name(), "Mu Qin");
    EXPECT_FALSE(frame->as<mchat::PBMsgChatRoleInfoRes>()->is_friend());

    ask.set_role_id(29999);
    alice.send(mchat::ID_CHAT_ROLE_INFO_REQ, ask);
    ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(alice.errorCodes().back(), err_code::ERR_NOT_FOUND);
}

}  // namespace

// Two accounts on one world through two bare clients: a private line of one reaches the other as
// a notice and comes back to its speaker, a public line reaches everyone online, and a line to a
// role that is offline or unknown, or an empty one, is refused and reaches nobody. The role card
// of another account is answered from its state. The guild, guild-fight and loudspeaker channels
// reach only their listeners, the loudspeaker for one item of the bag; the guild-fight channel
// opens and closes with the guild match's fights, and the GM notice reaches everyone.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mchat = module_chat;
namespace mc = module_core;
using testserver::WorldClient;

// Builds a speak request with content type 1, the plain text kind these tests use; on() below
// calls this and then replaces the type. A `to` of 0 stands for no listener.
mchat::PBMsgChatSpeakReq line(std::int32_t channel, const std::string& text,
                              std::int32_t to = 0) {
    mchat::PBMsgChatSpeakReq req;
    req.mutable_chat_content()->set_channel_type(channel);
    req.mutable_chat_content()->set_content_type(1);
    req.mutable_chat_content()->set_content(text);
    // Leaves the field unset rather than sending 0, so a public line carries no listener id at
    // all.
    if (to != 0) req.mutable_chat_content()->set_to_speaker_id(to);
    return req;
}

// Counts over everything received(), including frames a waitFor has already handed out, and does
// not wait itself. Callers drain the client first, so that a late second copy would show in the
// count.
int countOf(const WorldClient& client, protocol::MessageId id) {
    int n = 0;
    for (const auto& frame : client.received()) n += frame.id == id ? 1 : 0;
    return n;
}

// Alice (role 20001) and Bob (role 20002) online, Carol (role 20003) known but offline.
class ChatWorldTest : public ::testing::Test {
protected:
    // The clients are members and already exist when this body runs, but they log in only in
    // SetUp, after the world and its accounts are in place.
    ChatWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "chat").empty());
        testserver::PlayerState a = testserver::sampleAccount("alice", "Su Yun", 20001);
        a.level = 15;
        a.vipLevel = 3;
        // Friends are listed by account name and in one direction: alice lists bob, while bob's
        // state lists nobody. The role card test relies on that difference.
        a.friends = {"bob"};
        world->addAccount(a);
        testserver::PlayerState b = testserver::sampleAccount("bob", "Lan Xi", 20002);
        b.level = 31;
        // The guild id has no part in the private and public lines; it is here to be read back
        // from bob's role card.
        b.guildId = 77;
        world->addAccount(b);
        world->addAccount(testserver::sampleAccount("carol", "Mu Qin", 20003));
    }
    // The logins sit here and not in the constructor because ASSERT_ macros return from the
    // function, which a constructor does not allow; a fatal failure here also keeps the test body
    // from running. Waiting for both role bases means neither client sends a line before both are
    // in the world.
    void SetUp() override {
        ASSERT_TRUE(alice.login("alice"));
        ASSERT_TRUE(bob.login("bob"));
        ASSERT_TRUE(alice.waitFor(mc::ID_ROLE_BASE_RES));
        ASSERT_TRUE(bob.waitFor(mc::ID_ROLE_BASE_RES));
    }
    // Takes the next spoken line the client receives. The function returns a value, so it cannot
    // use ASSERT_; on a missing or unreadable frame it records the failure and returns an empty
    // message, and the caller's field checks then fail instead of dereferencing null.
    static mchat::PBChatContent2 heard(WorldClient& client) {
        auto frame = client.waitFor(mchat::ID_CHAT_SPEAK_RES);
        EXPECT_TRUE(frame) << "no line heard";
        if (!frame) return {};
        auto res = frame->as<mchat::PBMsgChatSpeakRes>();
        EXPECT_TRUE(res);
        return res ? res->chat_content() : mchat::PBChatContent2{};
    }

    // The server must be declared before the clients: members are initialised in declaration
    // order, and alice and bob take its port in their initialisers.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient alice{server.port()};
    WorldClient bob{server.port()};
};

// Both ends receive the same content, so one loop checks them. The request holds only channel,
// type, text and listener id; name, level, VIP and the listener's name must come from the states
// set up in the constructor.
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
    // One copy each: the speaker gets her line back once, and the listener is not sent it twice.
    EXPECT_EQ(countOf(alice, mchat::ID_CHAT_SPEAK_RES), 1);
    EXPECT_EQ(countOf(bob, mchat::ID_CHAT_SPEAK_RES), 1);
    EXPECT_TRUE(world->refusals().empty());
}

// A server that runs for hours bounds the record of the lines spoken: the newest are kept and
// the count goes on; every line still reaches its listener.
TEST_F(ChatWorldTest, ABoundedRecordKeepsTheLastLinesSpokenAndCountsEvery) {
    // The module is looked up by its name and the cast gives null if it is absent or of another
    // type, hence the check before its first use.
    auto* chat = dynamic_cast<testserver::ChatWorld*>(world->module("chat"));
    ASSERT_NE(chat, nullptr);
    chat->keepSpoken(2);
    // Hearing each line at bob before sending the next shows that trimming the record does not
    // hold back delivery. With a limit of 2 the record ends as four, five, while the count reaches
    // 5.
    for (const char* text : {"one", "two", "three", "four", "five"}) {
        alice.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPrivateChannel, text, 20002));
        EXPECT_EQ(heard(bob).content().content(), text);
    }
    EXPECT_EQ(chat->spokenCount(), 5u);
    EXPECT_EQ(chat->spoken(), (std::vector<std::string>{"four", "five"}));
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(ChatWorldTest, APublicLineReachesEveryoneOnline) {
    bob.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPublicChannel, "good morning"));
    for (WorldClient* client : {&alice, &bob}) {
        const mchat::PBChatContent2 said = heard(*client);
        EXPECT_EQ(said.content().content(), "good morning");
        EXPECT_EQ(said.speaker_id(), 20002);
        EXPECT_EQ(said.speaker_level(), 31);
        // Checks presence, not emptiness: a public line has no listener, so the name field must be
        // absent.
        EXPECT_FALSE(said.has_to_speaker_name());
    }
}

TEST_F(ChatWorldTest, RefusedLinesReachNobody) {
    struct Case {
        mchat::PBMsgChatSpeakReq request;
        std::int32_t code;
    };
    // The first two cases differ in what the world knows: 20003 has an account that is not logged
    // in, 29999 has none, and the codes tell them apart. The fourth is empty but addressed to bob,
    // who is online, so only its text can be the reason for the refusal.
    const std::vector<Case> cases = {
        {line(testserver::kChatPrivateChannel, "are you there?", 20003), err_code::E_PLAYER_OFFLINE},
        {line(testserver::kChatPrivateChannel, "who?", 29999), err_code::ERR_NOT_FOUND},
        {line(testserver::kChatPublicChannel, ""), err_code::ERR_INVALID_PARAME},
        {line(testserver::kChatPrivateChannel, "", 20002), err_code::ERR_INVALID_PARAME},
        {line(4, "a system line from a player"), err_code::ERR_INVALID_PARAME},
    };
    std::vector<std::int32_t> codes;
    for (const Case& c : cases) {
        // Each refusal is awaited before the next line goes out, so the codes arrive in the order
        // of the cases and can be compared as one list.
        alice.send(mchat::ID_CHAT_SPEAK_REQ, c.request);
        ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
        codes.push_back(c.code);
    }
    EXPECT_EQ(alice.errorCodes(), codes);
    // The world keeps its own record of refusals, which must match the client's codes entry by
    // entry and name the account and the request refused.
    const auto refusals = world->refusals();
    ASSERT_EQ(refusals.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(refusals[i].account, "alice");
        EXPECT_EQ(refusals[i].request, mchat::ID_CHAT_SPEAK_REQ);
        EXPECT_EQ(refusals[i].code, codes[i]);
    }
    // Draining comes before the zero counts; without it a line that was wrongly relayed could
    // still be on its way and go unnoticed.
    bob.drain();
    alice.drain();
    EXPECT_EQ(countOf(bob, mchat::ID_CHAT_SPEAK_RES), 0);
    EXPECT_EQ(countOf(alice, mchat::ID_CHAT_SPEAK_RES), 0);
    EXPECT_TRUE(bob.errorCodes().empty());

    // Once Carol is online the same line reaches her.
    WorldClient carol(server.port());
    ASSERT_TRUE(carol.login("carol"));
    alice.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPrivateChannel, "there you are", 20003));
    // The listener is the one refused in the first case above, so it was her being offline, not
    // her id, that stopped the line.
    EXPECT_EQ(heard(carol).content().content(), "there you are");
}

// Covers three answers: a card of an online role, a card of an offline one, and an id no account
// has, which gets an error code instead of a card.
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
    // The request object is reused with a new id, and bob asks this time, so the friend flag is
    // worked out from his empty list.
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

// Alice (no guild, two loudspeakers), Bob and Dave (guild 77) and Erin (guild 88), all online,
// on a world with the chat and the guild match.
class ChatChannelsTest : public ::testing::Test {
protected:
    ChatChannelsTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "chat,match").empty());
        testserver::PlayerState a = testserver::sampleAccount("alice", "Su Yun", 20001);
        // Two, so that the loudspeaker test can speak twice and find the bag empty on the third
        // try.
        a.addItem(testserver::kLoudSpeakerItemId, 2);
        world->addAccount(a);
        // Only the first entry spells out std::tuple; it fixes the element type, and the braced
        // entries after it convert to that type. The account name doubles as the role name.
        for (auto [name, role, guild] : {std::tuple{"bob", 20002, 77}, {"dave", 20004, 77}, {"erin", 20005, 88}}) {
            testserver::PlayerState p = testserver::sampleAccount(name, name, role);
            p.guildId = guild;
            world->addAccount(p);
        }
    }
    void SetUp() override {
        for (auto [client, name] : clients()) {
            ASSERT_TRUE(client->login(name));
            ASSERT_TRUE(client->waitFor(mc::ID_ROLE_BASE_RES));
        }
    }
    // Pairs each client with its account name, for logging in and for labelling failures. The
    // pointers refer to the fixture's own members.
    std::vector<std::pair<WorldClient*, std::string>> clients() {
        return {{&alice, "alice"}, {&bob, "bob"}, {&dave, "dave"}, {&erin, "erin"}};
    }
    // A line without a listener whose content type differs from the default of line(); the
    // loudspeaker tests need type 5.
    static mchat::PBMsgChatSpeakReq on(std::int32_t channel, std::int32_t type, const std::string& text) {
        mchat::PBMsgChatSpeakReq req = line(channel, text);
        req.mutable_chat_content()->set_content_type(type);
        return req;
    }
    // The texts of the lines the client heard up to the public line `until` (which a speaker
    // sends after the lines under test, so that anything relayed before it has arrived).
    static std::vector<std::string> heardUntil(WorldClient& client, const std::string& until) {
        // Reads lines in arrival order and stops at the marker, which is consumed but not
        // returned. An empty result thus means the client heard nothing before the marker. If
        // waitFor comes back empty first, the test fails and the texts gathered so far are
        // returned.
        std::vector<std::string> texts;
        while (auto frame = client.waitFor(mchat::ID_CHAT_SPEAK_RES)) {
            const std::string text = frame->as<mchat::PBMsgChatSpeakRes>()->chat_content().content().content();
            if (text == until) return texts;
            texts.push_back(text);
        }
        ADD_FAILURE() << "never heard '" << until << "'";
        return texts;
    }
    // The marker goes out on the public channel because that reaches clients in any guild or none,
    // so heardUntil can end on each of them.
    void endWith(const std::string& until) {
        erin.send(mchat::ID_CHAT_SPEAK_REQ, line(testserver::kChatPublicChannel, until));
    }
    // Usable only with the match module installed, as this fixture's constructor does; the cast
    // result is dereferenced directly.
    testserver::MatchWorld& matches() { return *dynamic_cast<testserver::MatchWorld*>(world->module("match")); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient alice{server.port()}, bob{server.port()}, dave{server.port()}, erin{server.port()};
};

TEST_F(ChatChannelsTest, ALoudspeakerLineCostsOneLoudspeakerAndReachesEveryone) {
    for (const char* text : {"hear me", "and again"}) {
        alice.send(mchat::ID_CHAT_SPEAK_REQ, on(testserver::kChatLoudSpeakerChannel, 5, text));
        // The bag notice is awaited after each line, so the item count read below already reflects
        // both: 2 - 1 - 1 = 0.
        ASSERT_TRUE(alice.waitFor(module_props::ID_PROPS_NOTIFY)) << "the bag notice of the loudspeaker taken";
    }
    EXPECT_EQ(world->account("alice")->itemCount(testserver::kLoudSpeakerItemId), 0);
    // None left; a loudspeaker line of another content type is no loudspeaker line.
    alice.send(mchat::ID_CHAT_SPEAK_REQ, on(testserver::kChatLoudSpeakerChannel, 5, "once more"));
    ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
    // The bag is empty here too, yet the expected code is the one for a bad parameter: the content
    // type is judged before the loudspeakers are counted.
    alice.send(mchat::ID_CHAT_SPEAK_REQ, on(testserver::kChatLoudSpeakerChannel, 1, "plain"));
    ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(alice.errorCodes(), (std::vector<std::int32_t>{err_code::ERR_PROPS_NOT_ENOUGH, err_code::ERR_INVALID_PARAME}));
    endWith("done");
    for (auto [client, name] : clients()) {
        // Exactly two texts for each client, the speaker included, so neither refused line was
        // relayed.
        EXPECT_EQ(heardUntil(*client, "done"), (std::vector<std::string>{"hear me", "and again"})) << name;
    }
}

// The four clients cover the cases: the speaker, a member of the same guild, a member of another
// guild, and a role with no guild, who is refused as a speaker and hears nothing.
TEST_F(ChatChannelsTest, AGuildLineReachesTheSpeakersGuildOnly) {
    bob.send(mchat::ID_CHAT_SPEAK_REQ, on(testserver::kChatGuildChannel, 1, "guild tea at noon"));
    alice.send(mchat::ID_CHAT_SPEAK_REQ, on(testserver::kChatGuildChannel, 1, "let me in"));
    ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(alice.errorCodes(), std::vector<std::int32_t>{err_code::ERR_ROLE_NOT_IN_GUILD});
    endWith("done");
    EXPECT_EQ(heardUntil(bob, "done"), std::vector<std::string>{"guild tea at noon"});
    EXPECT_EQ(heardUntil(dave, "done"), std::vector<std::string>{"guild tea at noon"});
    EXPECT_TRUE(heardUntil(alice, "done").empty());
    EXPECT_TRUE(heardUntil(erin, "done").empty());
}

TEST_F(ChatChannelsTest, TheGuildFightChannelOpensAndClosesWithTheFights) {
    // One request is sent before, during and after the fights, so only the match stage can change
    // its outcome.
    const auto fightLine = on(testserver::kChatGuildFightChannel, 1, "hold the line");
    // Before the fights: refused.
    bob.send(mchat::ID_CHAT_SPEAK_REQ, fightLine);
    ASSERT_TRUE(bob.waitFor(mc::ID_ERR_CODE_NOTICE));

    matches().setMatchStage(false, {1, 1, 3, 2});  // the local tournament's fights
    // Alice is left out because she has no guild; the notice goes to members of both guilds, each
    // of which has a fight of its own.
    for (WorldClient* member : {&bob, &dave, &erin}) {
        auto frame = member->waitFor(mchat::ID_CHAT_GUILD_FIGHT_CHANNEL_NOTIFY);
        ASSERT_TRUE(frame);
        auto notice = frame->as<mchat::PBMsgGuildFightChannelNotify>();
        EXPECT_TRUE(notice->enter_status());
        EXPECT_FALSE(notice->guild_name_challenger().empty());
        EXPECT_EQ(notice->guild_name_defender(), "Peach");
        EXPECT_EQ(notice->erating_id_defender(), 7u);
    }
    bob.send(mchat::ID_CHAT_SPEAK_REQ, fightLine);
    // On the guild channel a role without a guild gets ERR_ROLE_NOT_IN_GUILD; here she gets the
    // same code as a member does while no fight is on, as the last check shows.
    alice.send(mchat::ID_CHAT_SPEAK_REQ, fightLine);  // no guild, no fight
    ASSERT_TRUE(alice.waitFor(mc::ID_ERR_CODE_NOTICE));
    endWith("done");
    EXPECT_EQ(heardUntil(bob, "done"), std::vector<std::string>{"hold the line"});
    EXPECT_EQ(heardUntil(dave, "done"), std::vector<std::string>{"hold the line"});
    // Erin's channel is open as well, so her silence shows that lines are kept apart by fight and
    // not merely by whether the channel is open.
    EXPECT_TRUE(heardUntil(erin, "done").empty()) << "another guild's fight";
    EXPECT_TRUE(heardUntil(alice, "done").empty());

    // A member logging in during the fights finds the channel open.
    WorldClient late(server.port());
    testserver::PlayerState f = testserver::sampleAccount("fay", "fay", 20006);
    // Same guild as bob and dave, but the account joins after the opening notices went out, so the
    // notice awaited below can only come from the login.
    f.guildId = 77;
    world->addAccount(f);
    ASSERT_TRUE(late.login("fay"));
    EXPECT_TRUE(late.waitFor(mchat::ID_CHAT_GUILD_FIGHT_CHANNEL_NOTIFY));

    matches().setMatchStage(false, {1, 3, 4, 2});  // the fights are over
    // Bob's opening notice was already taken by the loop above, so this wait returns the closing
    // one.
    auto closed = bob.waitFor(mchat::ID_CHAT_GUILD_FIGHT_CHANNEL_NOTIFY);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->as<mchat::PBMsgGuildFightChannelNotify>()->enter_status());
    bob.send(mchat::ID_CHAT_SPEAK_REQ, fightLine);
    ASSERT_TRUE(bob.waitFor(mc::ID_ERR_CODE_NOTICE));
    // Two copies of one code: the line before the fights and the line after them. The line during
    // the fights must add none.
    EXPECT_EQ(bob.errorCodes(), std::vector<std::int32_t>(2, err_code::ERR_GUILD_MATCH_CHAT_MATCH_NOT_EXIST));
    EXPECT_EQ(alice.errorCodes(), std::vector<std::int32_t>{err_code::ERR_GUILD_MATCH_CHAT_MATCH_NOT_EXIST});
}

TEST_F(ChatChannelsTest, TheGmNoticeReachesEveryoneOnlineAndEveryLogin) {
    auto* chat = dynamic_cast<testserver::ChatWorld*>(world->module("chat"));
    ASSERT_NE(chat, nullptr);
    // The notice goes out at once to those online and is also kept by the module, which is what
    // the later login depends on.
    chat->setGmNotice(*world, "The court rests at dusk");
    for (auto [client, name] : clients()) {
        auto frame = client->waitFor(mc::ID_S2C_GM_NOTICE);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->as<mc::PBMsgServerNotice>()->notice(), "The court rests at dusk");
    }
    // This client logs in after the notice was set, with an account added only now, so it must
    // receive the stored text.
    WorldClient late(server.port());
    world->addAccount(testserver::sampleAccount("fay", "fay", 20006));
    ASSERT_TRUE(late.login("fay"));
    auto frame = late.waitFor(mc::ID_S2C_GM_NOTICE);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->as<mc::PBMsgServerNotice>()->notice(), "The court rests at dusk");
}

}  // namespace

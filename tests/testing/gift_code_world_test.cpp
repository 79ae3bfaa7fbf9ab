// The gift codes of the demo: a known easter-egg phrase puts its items in the bag once, an
// unknown or repeated phrase and a full bag are refused with nothing changed; the loopback
// gift-code service answers a sample code once per user, then "used", and any other code
// "unknown".
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_invitecode.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/http/loopback_server.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/gift_code_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mi = module_invitecode;

// Byte escapes keep the phrase the same whatever encoding the source is read in.
const std::string kPhrase = "\xE6\x9C\xB1\xE7\xBA\xA2";

// Members are destroyed in reverse order, so the client goes first, then the world, and the server
// it connects to last.
class GiftCodes : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so the tests use codes and client without checking
    // them for null.
    void SetUp() override {
        world = testserver::GameWorld::create(server);
        ASSERT_TRUE(testserver::installWorlds(*world, testserver::GiftCodeWorld::kName).empty());
        codes = dynamic_cast<testserver::GiftCodeWorld*>(world->module(testserver::GiftCodeWorld::kName));
        ASSERT_NE(codes, nullptr);
        world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        client = worldtest::loggedIn(server.port(), "me");
    }
    // Only sends: the caller has to wait for the answer or the refusal before it looks at the
    // account.
    void say(const std::string& phrase) {
        mi::PBMsgEasterEggReq req;
        req.set_str_key(phrase);
        client->send(mi::ID_C2S_EASTER_EGG_REQ, req);
    }
    std::int32_t refusedCode(const std::string& phrase) {
        return worldtest::refusedCode(*world, *client, [&] { say(phrase); });
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::GiftCodeWorld* codes = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(GiftCodes, APhraseGivesItsItemsOnceAndTheRestIsRefused) {
    // The sample account may already hold these items, so the gain is checked against the counts
    // from before the phrase.
    const std::int32_t silk = world->account("me")->itemCount(40001);
    const std::int32_t pearls = world->account("me")->itemCount(40002);
    say(kPhrase);
    ASSERT_TRUE(client->waitFor(module_props::ID_PROPS_NOTIFY)) << "the bag notice";
    auto res = worldtest::await<mi::PBMsgEasterEggRes>(*client, mi::ID_S2C_EASTER_EGG_RES);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->drop_list().props_list_size(), 2);
    EXPECT_EQ(res->drop_list().props_list(0).props_info_id(), 40001);
    EXPECT_EQ(res->drop_list().props_list(0).props_num(), 2);
    EXPECT_EQ(world->account("me")->itemCount(40001), silk + 2);
    EXPECT_EQ(world->account("me")->itemCount(40002), pearls + 1);
    EXPECT_EQ(codes->foundPhrases("me"), std::vector<std::string>{kPhrase});

    // Has to follow the successful find above: the same phrase is refused as discovered only once
    // the account has it on record.
    EXPECT_EQ(refusedCode(kPhrase), err_code::ERR_EASTER_EGG_HAVE_DISCOVERED);
    EXPECT_EQ(refusedCode("\xE4\xB8\x80"), err_code::ERR_EASTER_EGG_WHATS_THIS);
    // An empty phrase gets the same code as an unknown one, not one of its own.
    EXPECT_EQ(refusedCode(""), err_code::ERR_EASTER_EGG_WHATS_THIS);
    EXPECT_EQ(world->account("me")->itemCount(40001), silk + 2) << "refusals give nothing";
}

// The gift is all or nothing. The bag's single grid holds one 40001; the phrase would add two more
// and one 40002, which needs a second grid, so the count stays 1 rather than going to 3.
TEST_F(GiftCodes, AFullBagTakesNothing) {
    world->addAccount([] {
        testserver::PlayerState full = testserver::sampleAccount("full", "Mu Qin", 7002);
        full.bag.clear();
        full.bagLimit = 1;
        full.addItem(40001, 1);
        return full;
    }());
    // Replaces the fixture's client, so say and refusedCode now speak for this account.
    client = worldtest::loggedIn(server.port(), "full");
    EXPECT_EQ(refusedCode(kPhrase), err_code::ERR_PROPS_PUSH_INTO_PACK) << "the pearl has no grid";
    EXPECT_EQ(world->account("full")->itemCount(40001), 1);
    EXPECT_TRUE(codes->foundPhrases("full").empty()) << "the phrase may still be found";
}

TEST_F(GiftCodes, TheServiceAnswersASampleCodeOncePerUser) {
    httplib::Client http("127.0.0.1", server.http().port());
    struct Case {
        const char* user;
        const char* code;
        const char* answer;
    };
    // The order of the rows matters: ann's second try gets "1" because her first took the code,
    // while bo still gets "3" for the same code since use is kept per user.
    for (const Case& c : {Case{"ann", "VERMILION2026", "3"}, Case{"ann", "VERMILION2026", "1"},
                          Case{"bo", "VERMILION2026", "3"}, Case{"ann", "NOSUCHCODE", "2"}}) {
        SCOPED_TRACE(std::string(c.user) + " " + c.code);
        auto res = http.Get(std::string(testserver::kGiftCodePath) + "?userName=" + c.user + "&keyCode=" + c.code +
                            "&gameId=100&gatewayId=3001");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, c.answer);
    }
    EXPECT_EQ(codes->serviceUrl(), server.http().url(testserver::kGiftCodePath));
    // No bound is set in this test, so all four answers are held, the repeated and the unknown
    // code included.
    EXPECT_EQ(codes->serviceAnswers().size(), 4u);
}

// A server that runs for hours bounds the service's record: the newest answers are kept, the
// count goes on, and a reader from a number learns where the record starts. The bound does not
// touch which user took which code.
TEST_F(GiftCodes, ABoundedServiceRecordKeepsTheLastAnswersAndCountsEvery) {
    codes->keepServiceAnswers(2);
    httplib::Client http("127.0.0.1", server.http().port());
    // Numbered from 0, these are answers 0 to 4. With two kept, 3 and 4 remain; the last is still
    // "1" although the entry of the first use has been dropped.
    const char* asked[] = {"VERMILION2026", "A", "B", "C", "VERMILION2026"};
    for (const char* code : asked) {
        auto res = http.Get(std::string(testserver::kGiftCodePath) + "?userName=ann&keyCode=" + code);
        ASSERT_TRUE(res);
    }
    EXPECT_EQ(codes->serviceAnswerCount(), 5u);
    const std::vector<std::pair<std::string, int>> newest{{"C", 2}, {"VERMILION2026", 1}};
    EXPECT_EQ(codes->serviceAnswers(), newest);
    // A start value that no call below should return, so the checks show that from was really
    // written.
    std::size_t from = 99;
    // Answer 1 is gone, so reading starts at the oldest one kept: 5 counted less 2 kept is 3.
    EXPECT_EQ(codes->serviceAnswersFrom(1, &from), newest);
    EXPECT_EQ(from, 3u);
    EXPECT_EQ(codes->serviceAnswersFrom(4, &from), (std::vector<std::pair<std::string, int>>{newest.back()}));
    EXPECT_EQ(from, 4u);
    // Starting at the count itself is valid and gives nothing yet. In each call from plus the
    // number of entries returned is 5, the place where a reader goes on next time.
    EXPECT_TRUE(codes->serviceAnswersFrom(5, &from).empty());
    EXPECT_EQ(from, 5u);
}

}  // namespace

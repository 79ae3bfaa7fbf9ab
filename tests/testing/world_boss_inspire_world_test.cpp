// The world boss world's two inspirations through a bare client: the entry names how many of each
// the player may take; gold inspirations take their price with the gold notice, token
// inspirations take one inspiration token from the bag with the bag notice, each raising the
// fight's damage; past a limit, without the gold or the token, or of an unknown kind, the
// inspiration is refused and nothing changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "protocol/err_code.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_boss_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace mb = module_boss;
namespace mp = module_props;
using testserver::PlayerState;
constexpr std::int32_t kToken = testserver::kWorldBossInspireToken;

// Hunter with 100 gold and the sample's tokens; two inspirations of each kind allowed.
class WorldBossInspire : public ::testing::Test {
protected:
    // The order matters: the module and the account are in the world before the client logs in as
    // "hunter", and the account already holds its gold and tokens when it is added.
    WorldBossInspire() {
        world = testserver::GameWorld::create(server);
        testserver::WorldBossWorldSettings settings;
        // Only the token limit is set here; the gold limit of 2 that the entry test expects comes
        // from the settings' own default.
        settings.tokenInspireMax = 2;
        world->addModule(std::make_unique<testserver::WorldBossWorld>(*world, settings));
        PlayerState hunter = testserver::sampleAccount("hunter", "Hunter", 7001);
        // One gold inspiration costs 20, so 100 falls to 80 after the first, and the 19 set in the
        // refusal test is one short of the price.
        hunter.values[mp::NUMERICAL_GOLD] = 100;
        testserver::addWorldBossSample(hunter);
        world->addAccount(hunter);
        client = worldtest::loggedIn(server.port(), "hunter");
    }
    // Returns a copy, so a state read before a request can be compared with one read after it.
    PlayerState hunter() const { return *world->account("hunter"); }
    // Sends without waiting for an answer, which lets the refusal checks pass it as the action to
    // watch.
    void inspire(std::int32_t type) {
        mb::PBMsgInspireReq req;
        req.set_inspire_type(type);
        client->send(mb::ID_WORLD_BOSS_INSPIRE_REQ, req);
    }
    // With no answer in time this gives an empty message whose numbers are all 0, so the caller's
    // expectations fail instead of an empty result being dereferenced.
    mb::PBMsgInspireRes inspired(std::int32_t type) {
        inspire(type);
        auto res = worldtest::await<mb::PBMsgInspireRes>(*client, mb::ID_WORLD_BOSS_INSPIRE_RES);
        return res ? *res : mb::PBMsgInspireRes{};
    }

    // Members are destroyed in reverse order: the client goes first, then this hold on the world,
    // and last the server the world was created on.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(WorldBossInspire, TheEntryNamesBothLimitsAndEachInspirationTakesItsPrice) {
    client->send(mb::ID_ENTER_WORLD_BOSS_REQ, mb::PBMsgEnterWorldBossReq{});
    auto entry = worldtest::await<mb::PBMsgEnterWorldBossRes>(*client, mb::ID_ENTER_WORLD_BOSS_RES);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->player_info().props_inspire_max_num(), 2);
    EXPECT_EQ(entry->player_info().props_inspire_num(), 0);
    EXPECT_EQ(entry->player_info().gold_inspire_max_num(), 2);
    ASSERT_EQ(hunter().itemCount(kToken), 3) << "the sample's tokens";

    const mb::PBMsgInspireRes token = inspired(2);
    EXPECT_EQ(token.inspire_type(), 2);
    EXPECT_EQ(token.inspire_num(), 1);
    EXPECT_EQ(token.inspire_buff(), 500);
    EXPECT_EQ(hunter().itemCount(kToken), 2);
    EXPECT_TRUE(client->waitFor(mp::ID_PROPS_NOTIFY)) << "the bag notice of the token taken";

    const mb::PBMsgInspireRes gold = inspired(1);
    EXPECT_EQ(gold.inspire_type(), 1);
    // The buff is the gold's own share in ten-thousandths, 1000 for a tenth, and not the sum with
    // the token's 500.
    EXPECT_EQ(gold.inspire_buff(), 1000);
    EXPECT_EQ(hunter().value(mp::NUMERICAL_GOLD), 80);
    auto notice = worldtest::await<module_core::PBMsgRoleNumericalValueNotify>(
        *client, module_core::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(notice);
    // The notice carries the gold that is left, not the 20 taken.
    EXPECT_EQ(notice->numerical().gold(), 80);

    // Both raise the damage: a tenth for the gold, a twentieth for the token.
    client->send(mb::ID_WORLD_BOSS_FIGHT_REQ, mb::PBMsgWorldBossFightReq{});
    auto fight = worldtest::await<mb::PBMsgWorldBossFightRes>(*client, mb::ID_WORLD_BOSS_FIGHT_RES);
    ASSERT_TRUE(fight);
    // The shares add up before they are applied: 1000 raised by 10% and 5% is 1150, while applying
    // one after the other would give 1155.
    EXPECT_EQ(fight->role_damage(), 1150);
}

TEST_F(WorldBossInspire, ARefusedInspirationChangesNothing) {
    // The cases run in order on one account and nothing is reset between them, so the gold case
    // also runs with no tokens in the bag.
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::int32_t type;
        std::int32_t code;
    } cases[] = {
        {"an unknown kind", [] {}, 3, err_code::ERR_WORLD_BOSS_INSPIRE_TYPE},
        {"no kind", [] {}, 0, err_code::ERR_WORLD_BOSS_INSPIRE_TYPE},
        {"a token without one",
         [&] {
             world->editAccount("hunter", [](PlayerState& p) {
                 // The two lists only receive what the call reports and are dropped; asking for
                 // the full count empties the bag of tokens.
                 std::vector<testserver::BagItem> changed;
                 std::vector<std::int32_t> removed;
                 p.takeItems(kToken, p.itemCount(kToken), changed, removed);
             });
         },
         2, err_code::ERR_WORLD_BOSS_PROPS_INSPIRE_CONSUME},
        {"gold without enough",
         [&] { world->editAccount("hunter", [](PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 19; }); }, 1,
         err_code::ERR_WORLD_BOSS_GOLD_INSPIRE_CONSUME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // Taken after the case's own set-up, so that only a change made by the refused request can
        // show.
        const nlohmann::json before = testserver::toJson(hunter());
        EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { inspire(c.type); }), c.code);
        EXPECT_EQ(testserver::toJson(hunter()), before);
    }
}

TEST_F(WorldBossInspire, TokenInspirationsStopAtTheirLimitWithTokensLeft) {
    inspired(2);
    inspired(2);
    // Three tokens less two leaves one, which proves both inspirations went through and that the
    // next refusal is for the limit, not for a missing token.
    ASSERT_EQ(hunter().itemCount(kToken), 1);
    const nlohmann::json before = testserver::toJson(hunter());
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { inspire(2); }),
              err_code::ERR_WORLD_BOSS_PROPS_INSPIRE_LIMIT);
    EXPECT_EQ(testserver::toJson(hunter()), before);
    // A count shared by both kinds would already stand at 2 here, so a first gold inspiration
    // answering 1 shows they are kept separately.
    EXPECT_EQ(inspired(1).inspire_num(), 1) << "the gold inspirations count apart";
}

}  // namespace

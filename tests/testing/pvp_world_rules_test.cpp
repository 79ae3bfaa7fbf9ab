// The rules the PvP worlds share with a real server, through a bare client: each feature opens at
// its level of the module-unlock table (below it every request of the feature is refused with the
// feature's code, the account left as it was); the cross-server arena's bought fights and new
// opponents cost the gold its sign-up reply names, within the fights the VIP level may buy, and a
// count at the top of its range is refused rather than summed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "protocol/err_code.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_gsa.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/gsa_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace mprops = module_props;
namespace pg = pb_gsa;
using testserver::PlayerState;

// Alice (the sample role: 880 gold, VIP 2) on a world with the arena, the quiz, the cross-server
// arena and the plunder; the level is set by each test before the login.
class PvpWorldRules : public ::testing::Test {
protected:
    PvpWorldRules() {
        world = testserver::GameWorld::create(server);
        EXPECT_EQ(testserver::installWorlds(*world, "arena,quiz,gsa,plunder"), "");
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    }
    void logIn(std::int32_t level) {
        world->editAccount("alice", [level](PlayerState& p) { p.level = level; });
        client = worldtest::loggedIn(server.port(), "alice");
    }
    PlayerState alice() const { return *world->account("alice"); }
    testserver::GsaWorld& gsa() { return *dynamic_cast<testserver::GsaWorld*>(world->module("gsa")); }
    pg::PBMsgS2CSignUpInfoRes signUp() {
        client->send(pg::ID_C2S_SIGN_UP_REQ, pg::PBMsgC2SSignUpReq{});
        auto res = worldtest::await<pg::PBMsgS2CSignUpInfoRes>(*client, pg::ID_S2C_SIGN_UP_INFO_RES);
        return res ? *res : pg::PBMsgS2CSignUpInfoRes{};
    }
    void buyFights(std::int32_t count) {
        pg::PBMsgC2SBuyFightTimesReq req;
        req.set_buy_times(count);
        client->send(pg::ID_C2S_BUY_FIGHT_TIMES_REQ, req);
    }
    // The fights left and the opponents offered, as the sign-up information reads them.
    pg::PBRoleInfo roleInfo() {
        client->send(pg::ID_C2S_SIGN_UP_INFO_REQ, pg::PBMsgC2SSignUpInfoReq{});
        auto res = worldtest::await<pg::PBMsgS2CSignUpInfoRes>(*client, pg::ID_S2C_SIGN_UP_INFO_RES);
        return res ? res->role_info() : pg::PBRoleInfo{};
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<testserver::WorldClient> client;
};

struct UnlockCase {
    const char* name;
    const char* key;  // of the module-unlock table
    std::int32_t level;
    protocol::MessageId request;
    std::shared_ptr<const google::protobuf::Message> body;
    std::int32_t code;
    protocol::MessageId answer;
};

std::vector<UnlockCase> unlockCases() {
    auto empty = [](auto message) { return std::make_shared<const decltype(message)>(message); };
    return {
        {"Arena", "ACTIVE_ARENA", testserver::kArenaOpenLevel, module_arena::ID_ENTER_ARENA_REQ,
         empty(module_arena::PBMsgEnterArenaReq{}), err_code::ERR_ARENA_NOT_OPEN, module_arena::ID_ENTER_ARENA_RES},
        {"Quiz", "ACTIVE_ARTS_EXAM", testserver::kQuizOpenLevel, module_arts_exam::ID_ARTS_EXAM_CUR_QUEST_REQ,
         empty(module_arts_exam::PBMsgCurQuestReq{}), err_code::ERR_ARTS_EXAM_LEVEL_NOT_REACH,
         module_arts_exam::ID_ARTS_EXAM_CUR_QUEST_RES},
        {"Plunder", "Plunder", testserver::kPlunderOpenLevel, module_plunder::ID_PLUNDER_ENTER_REQ,
         empty(module_plunder::PBPlunderEnterReq{}), err_code::ERR_PLUNDER_LEVEL_LIMIT,
         module_plunder::ID_PLUNDER_ENTER_RES},
        {"ArenaOfTheServers", "ACTIVE_GLOBAL_SINGLE_ARENA", testserver::kGsaOpenLevel, pg::ID_C2S_SIGN_UP_INFO_REQ,
         empty(pg::PBMsgC2SSignUpInfoReq{}), err_code::ERR_GSA_ENTER_ROLE_LEVEL, pg::ID_S2C_SIGN_UP_INFO_RES},
        {"ArenaOfTheServersSignUp", "ACTIVE_GLOBAL_SINGLE_ARENA", testserver::kGsaOpenLevel, pg::ID_C2S_SIGN_UP_REQ,
         empty(pg::PBMsgC2SSignUpReq{}), err_code::ERR_GSA_SIGNUP_ROLE_LEVEL, pg::ID_S2C_SIGN_UP_INFO_RES},
    };
}

class PvpUnlock : public PvpWorldRules, public ::testing::WithParamInterface<UnlockCase> {};

// One level below the opening level the request is refused with the feature's code and nothing
// changes; at the level it is answered.
TEST_P(PvpUnlock, AFeatureIsRefusedBelowItsOpeningLevelAndAnsweredAtIt) {
    const UnlockCase& c = GetParam();
    logIn(c.level - 1);
    const nlohmann::json before = testserver::toJson(alice());
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { client->send(c.request, *c.body); }), c.code);
    EXPECT_EQ(testserver::toJson(alice()), before);
    EXPECT_FALSE(gsa().signedUp("alice"));

    world->editAccount("alice", [&](PlayerState& p) { p.level = c.level; });
    const size_t refused = world->refusals().size();
    client->send(c.request, *c.body);
    EXPECT_TRUE(client->waitFor(c.answer));
    EXPECT_EQ(world->refusals().size(), refused);
}

INSTANTIATE_TEST_SUITE_P(Features, PvpUnlock, ::testing::ValuesIn(unlockCases()),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

// The levels checked are the shipped module-unlock table's.
TEST(PvpUnlockLevels, AreTheModuleUnlockTablesOpeningLevels) {
    std::ifstream in(std::string(VERMILION_SOURCE_DIR) + "/content/tables/module_unlock_config.json");
    ASSERT_TRUE(in);
    std::map<std::string, std::int32_t> levels;
    for (const auto& row : nlohmann::json::parse(in))
        levels[row.at("ModuleKey").get<std::string>()] = row.at("OpenLevel").get<std::int32_t>();
    for (const UnlockCase& c : unlockCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(levels.count(c.key));
        EXPECT_EQ(levels[c.key], c.level);
    }
}

// Bought fights cost their price in gold, which the numerical notice reports; new opponents cost
// the gold the reply names.
TEST_F(PvpWorldRules, BoughtFightsAndNewOpponentsCostTheGoldTheArenaNames) {
    logIn(testserver::kGsaOpenLevel);
    const pg::PBRoleInfo first = signUp().role_info();
    const std::int64_t gold = alice().value(mprops::NUMERICAL_GOLD);
    ASSERT_EQ(first.buy_fight_times_cost(), 20);

    buyFights(3);
    auto notice = worldtest::await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
    auto bought = worldtest::await<pg::PBMsgS2CBuyFightTimesRes>(*client, pg::ID_S2C_BUY_FIGHT_TIMES_RES);
    ASSERT_TRUE(notice && bought);
    EXPECT_EQ(bought->left_fight_times(), first.left_fight_times() + 3);
    EXPECT_EQ(alice().value(mprops::NUMERICAL_GOLD), gold - 3 * 20);
    EXPECT_EQ(notice->numerical().gold(), gold - 3 * 20);

    ASSERT_GT(first.refresh_oppo_cost(), 0);
    client->send(pg::ID_C2S_REFRESH_OPPO_REQ, pg::PBMsgC2SRefreshOppoReq{});
    auto after = worldtest::await<pg::PBMsgS2CSignUpInfoRes>(*client, pg::ID_S2C_SIGN_UP_INFO_RES);
    ASSERT_TRUE(after);
    EXPECT_EQ(alice().value(mprops::NUMERICAL_GOLD), gold - 3 * 20 - first.refresh_oppo_cost());
    ASSERT_GT(after->role_info().oppo_data_size(), 0);
    EXPECT_NE(after->role_info().oppo_data(0).player_info().role_id(), first.oppo_data(0).player_info().role_id());
}

// What the arena refuses leaves the gold, the fights and the opponents as they were.
TEST_F(PvpWorldRules, ARefusedPurchaseChangesNothing) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    logIn(testserver::kGsaOpenLevel);
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> send;
        std::int32_t code;
    } cases[] = {
        {"a count of none", [] {}, [&] { buyFights(0); }, err_code::ERR_INVALID_PARAME},
        {"a negative count", [] {}, [&] { buyFights(-5); }, err_code::ERR_INVALID_PARAME},
        {"the top of the range", [] {}, [&] { buyFights(kMost); }, err_code::ERR_GSA_BUY_FIGHT_TIMES_VIP_LIMIT},
        {"past the VIP level's fights", [] {}, [&] { buyFights(31); }, err_code::ERR_GSA_BUY_FIGHT_TIMES_VIP_LIMIT},
        {"fights without the gold",
         [&] { world->editAccount("alice", [](PlayerState& p) { p.values[mprops::NUMERICAL_GOLD] = 39; }); },
         [&] { buyFights(2); }, err_code::ERR_GOLD_NOT_ENOUGH},
        {"opponents without the gold",
         [&] { world->editAccount("alice", [](PlayerState& p) { p.values[mprops::NUMERICAL_GOLD] = 9; }); },
         [&] { client->send(pg::ID_C2S_REFRESH_OPPO_REQ, pg::PBMsgC2SRefreshOppoReq{}); },
         err_code::ERR_GOLD_NOT_ENOUGH},
    };
    signUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        const pg::PBRoleInfo info = roleInfo();
        const nlohmann::json before = testserver::toJson(alice());
        EXPECT_EQ(worldtest::refusedCode(*world, *client, c.send), c.code);
        EXPECT_EQ(testserver::toJson(alice()), before);
        EXPECT_EQ(roleInfo().SerializeAsString(), info.SerializeAsString());
    }
    // The VIP level's fights, all of them, one by one after a purchase of all but one.
    world->editAccount("alice", [](PlayerState& p) { p.values[mprops::NUMERICAL_GOLD] = 100000; });
    buyFights(29);
    ASSERT_TRUE(client->waitFor(pg::ID_S2C_BUY_FIGHT_TIMES_RES));
    buyFights(1);
    ASSERT_TRUE(client->waitFor(pg::ID_S2C_BUY_FIGHT_TIMES_RES));
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { buyFights(1); }), err_code::ERR_GSA_BUY_FIGHT_TIMES_VIP_LIMIT);
}

// Past the score phase no fight is bought and no opponent drawn.
TEST_F(PvpWorldRules, NothingIsBoughtOnceTheScoreFightsAreOver) {
    logIn(testserver::kGsaOpenLevel);
    signUp();
    gsa().passSeconds(600);
    const nlohmann::json before = testserver::toJson(alice());
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { buyFights(1); }), err_code::ERR_GSA_SCORE_FIGHT_IS_END);
    EXPECT_EQ(worldtest::refusedCode(*world, *client,
                                     [&] { client->send(pg::ID_C2S_REFRESH_OPPO_REQ, pg::PBMsgC2SRefreshOppoReq{}); }),
              err_code::ERR_GSA_SCORE_FIGHT_IS_END);
    EXPECT_EQ(testserver::toJson(alice()), before);
}

}  // namespace

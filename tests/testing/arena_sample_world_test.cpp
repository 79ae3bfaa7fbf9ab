// The arena world's ladder sample through a bare client connection: ten teams above the start
// rank, a log of ten past fights from the newest to the oldest with their ages, results and
// sides, every one replayable by its report id, a fight against the tenth team recorded with
// the swapped ranks, and a report id the world never made refused without a report.
#include <gtest/gtest.h>

#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mar = module_arena;
namespace mf = module_fight;
using worldtest::await;

class ArenaSampleWorldTest : public ::testing::Test {
protected:
    ArenaSampleWorldTest() {
        world = testserver::GameWorld::create(server);
        world->addAccount(testserver::sampleAccount("ann", "Su Yun", 20001));
        world->addAccount(testserver::sampleAccount("bo", "Bo Lan", 20002));
        EXPECT_EQ(testserver::installWorlds(*world, "arena"), "");
        arena = dynamic_cast<testserver::ArenaWorld*>(world->module("arena"));
        EXPECT_NE(arena, nullptr);
        if (arena) arena->addLadderSample("ann");
    }
    std::optional<mar::PBMsgEnterArenaRes> enter(testserver::WorldClient& c) {
        c.send(mar::ID_ENTER_ARENA_REQ, mar::PBMsgEnterArenaReq{});
        return await<mar::PBMsgEnterArenaRes>(c, mar::ID_ENTER_ARENA_RES);
    }
    std::optional<mar::PBMsgArenaFightLogRes> log(testserver::WorldClient& c) {
        c.send(mar::ID_ARENA_FIGHT_LOG_REQ, mar::PBMsgArenaFightLogReq{});
        return await<mar::PBMsgArenaFightLogRes>(c, mar::ID_ARENA_FIGHT_LOG_RES);
    }
    std::optional<mf::PBMsgS2CLoadFightReport> report(testserver::WorldClient& c, std::int64_t id) {
        mf::PBMsgC2SLoadFightReport req;
        req.set_report_id(id);
        c.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, req);
        return await<mf::PBMsgS2CLoadFightReport>(c, module_core::ID_S2C_LOAD_FIGHT_REPORT);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::int64_t now() const { return static_cast<std::int64_t>(world->settings().serverTimeMs / 1000); }

    testserver::ArenaWorld* arena = nullptr;
    testserver::WorldClient client{server.port()};
};

TEST_F(ArenaSampleWorldTest, TenTeamsAndTenPastFightsEachReplayableByItsReport) {
    ASSERT_TRUE(client.login("ann"));
    auto entry = enter(client);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->arena_rank().rank_list_size(), testserver::ArenaWorld::kSampleTeams);
    std::set<int> ranks;
    for (const auto& row : entry->arena_rank().rank_list()) ranks.insert(row.base_info().rank());
    EXPECT_EQ(*ranks.begin(), 40);
    EXPECT_EQ(*ranks.rbegin(), 49);
    EXPECT_EQ(entry->role_info().rank(), 50);

    auto lines = log(client);
    ASSERT_TRUE(lines);
    const auto& list = lines->battle_log().log_list();
    ASSERT_EQ(list.size(), testserver::ArenaWorld::kSampleFights);
    // Newest first: ten minutes, then hours, then days ago; won and lost, attacks and defences.
    EXPECT_EQ(list[0].time(), now() - 600);
    EXPECT_EQ(list[9].time(), now() - 600 - 81 * 3600);
    for (int i = 1; i < list.size(); ++i) EXPECT_LT(list[i].time(), list[i - 1].time()) << i;
    std::set<std::pair<bool, bool>> kinds;
    for (const auto& line : list) kinds.insert({line.is_win(), line.is_challenger()});
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(list[9].enemy_face_id(), 3005);
    EXPECT_EQ(list[9].enemy_role_type(), module_define::E_ARENA_NPC);

    for (const auto& line : list) {
        auto r = report(client, line.log_id());
        ASSERT_TRUE(r) << line.log_id();
        EXPECT_EQ(r->report_id(), line.log_id());
        EXPECT_EQ(r->report().fight_result(), line.is_win() ? 1 : 2) << line.log_id();
        EXPECT_EQ(r->report().role_display1().role_name(), "Su Yun");
    }

    // A report the world never made: refused, nothing answered.
    mf::PBMsgC2SLoadFightReport unknown;
    unknown.set_report_id(4242);
    client.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, unknown);
    ASSERT_TRUE(client.waitFor(module_core::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(worldtest::refusalCodes(*world), (std::vector<std::int32_t>{err_code::ERR_NOT_FOUND}));
}

// The tenth team is fought like any other: the ranks swap, the fight heads the log, and an
// account outside the sample has the wider ladder but no past fights.
TEST_F(ArenaSampleWorldTest, TheTenthTeamsFightIsRecordedAndOtherAccountsHaveNoPast) {
    ASSERT_TRUE(client.login("ann"));
    ASSERT_TRUE(enter(client));
    mar::PBMsgArenaFightReq fight;
    fight.mutable_arena_role()->set_role_type(module_define::E_ARENA_NPC);
    fight.mutable_arena_role()->set_role_id(3005);
    fight.set_arena_rank(49);
    client.send(mar::ID_ARENA_FIGHT_REQ, fight);
    auto res = await<mar::PBMsgArenaFightRes>(client, mar::ID_ARENA_FIGHT_RES);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->cur_rank(), 49);
    EXPECT_EQ(arena->rankOf("ann"), 49);
    auto lines = log(client);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->battle_log().log_list_size(), testserver::ArenaWorld::kSampleFights + 1);
    EXPECT_EQ(lines->battle_log().log_list(0).log_id(), res->fight_report().report_id());
    EXPECT_EQ(lines->battle_log().log_list(0).enemy_face_id(), 3005);

    testserver::WorldClient other{server.port()};
    ASSERT_TRUE(other.login("bo"));
    auto entry = enter(other);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->arena_rank().rank_list_size(), testserver::ArenaWorld::kSampleTeams);
    auto none = log(other);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->battle_log().log_list_size(), 0);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

// The guild world's boss through bare clients: the fights a member has (each takes the same
// damage off the shared hit points until the boss falls, one more refused), the boss choice for managers only
// and among the unlocked bosses, a box opened once and only with a box left, and the ranking by
// damage.
#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mg = module_guild;
using testserver::WorldClient;

using worldtest::await;

class GuildBossWorldTest : public ::testing::Test {
protected:
    GuildBossWorldTest() {
        world = testserver::GameWorld::create(server);
        world->addAccount(testserver::sampleAccount("ann", "Su Yun", 20001));
        EXPECT_EQ(testserver::installWorlds(*world, "guild"), "");
    }
    void SetUp() override {
        ASSERT_TRUE(ann.login("ann"));
        ASSERT_TRUE(ann.waitFor(module_core::ID_ROLE_BASE_RES));
        // The sample account joins the open guild as a common member.
        mg::PBMsgJoinGuildReq join;
        join.set_join_type(1);
        join.set_guild_id(testserver::kOpenGuildId);
        ann.send(mg::ID_JOIN_GUILD_REQ, join);
        ASSERT_TRUE(ann.waitFor(mg::ID_JOIN_GUILD_RES));
    }
    std::vector<std::int32_t> refusals() { return worldtest::refusalCodes(*world); }
    testserver::GuildWorld* guilds() { return static_cast<testserver::GuildWorld*>(world->module("guild")); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient ann{server.port()};
};

TEST_F(GuildBossWorldTest, FightsChoiceBoxesAndRanking) {
    ann.send(mg::ID_ENTER_GUILD_BOSS_REQ, mg::PBMsgEnterGuildBossReq());
    auto enter = await<mg::PBMsgEnterGuildBossRes>(ann, mg::ID_ENTER_GUILD_BOSS_RES);
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->remain_num(), testserver::GuildWorld::kBossFights);
    EXPECT_EQ(enter->cur_hp(), 10000);
    for (int i = 0; i < testserver::GuildWorld::kBossFights; ++i) {
        ann.send(mg::ID_GUILD_FIGHT_REQ, mg::PBMsgGuildFightReq());
        auto fight = await<mg::PBMsgGuildFightRes>(ann, mg::ID_GUILD_FIGHT_RES);
        ASSERT_TRUE(fight);
        // The last fight takes what is left and fells the boss, and the replies carry the hit points left.
        EXPECT_EQ(fight->damage(), i < 2 ? testserver::GuildWorld::kBossDamage : 3000);
        EXPECT_EQ(fight->boss_cur_hp(), 10000 - 3500 * std::min(i + 1, 2) - (i < 2 ? 0 : 3000));
        EXPECT_EQ(fight->remain_num(), testserver::GuildWorld::kBossFights - 1 - i);
        EXPECT_TRUE(fight->fight_report().has_report());
    }
    ann.send(mg::ID_GUILD_FIGHT_REQ, mg::PBMsgGuildFightReq());  // no fights left
    // A common member may not choose the boss.
    mg::PBMsgGuildBossSetReq set;
    set.set_boss_id(2);
    ann.send(mg::ID_SET_GUILD_BOSS_REQ, set);
    // One box: the first opens, the second is refused.
    for (int box : {1, 3}) {
        mg::PBMsgGetBossBoxAwardReq open;
        open.set_box_id(box);
        ann.send(mg::ID_GET_GUILD_BOSS_BOX_AWARD_REQ, open);
    }
    auto opened = await<mg::PBMsgGetBossBoxAwardRes>(ann, mg::ID_GET_GUILD_BOSS_BOX_AWARD_RES);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->left_open_box_num(), 0);
    ann.send(mg::ID_GUILD_DAMAGE_RANK_REQ, mg::PBMsgGuildDamageRankReq());
    auto rank = await<mg::PBMsgGuildDamageRankRes>(ann, mg::ID_GUILD_DAMAGE_RANK_RES);
    ASSERT_TRUE(rank);
    ASSERT_EQ(rank->rank_list_size(), 3);
    EXPECT_EQ(rank->rank_list(0).role_display().role_id(), 20001);
    EXPECT_EQ(rank->rank_list(0).damage(), 10000);
    EXPECT_EQ(refusals(), (std::vector<std::int32_t>{err_code::ERR_GUILD_FIGHT_NUM_NOT_ENOUGH,
                                                     err_code::ERR_GUILD_HAS_NO_AUTHORITY,
                                                     err_code::ERR_GUILD_BOSS_TURN_BACK}));
    auto boss = guilds()->boss(testserver::kOpenGuildId);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->curHp, 0);
    EXPECT_EQ(boss->nextBossId, 1);
    EXPECT_EQ(boss->boxes[0].opener, "Su Yun");
}

}  // namespace

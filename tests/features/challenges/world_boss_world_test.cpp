// The world boss against the world boss world: the entry opens the panel, a fight's damage comes
// back with the shared hit points, a fight in the cooldown is refused until gold clears it, the
// battle's end asks for the panel's refresh, and the ranking lists the player.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "features/battle/fight_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/world_boss.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_boss_world.h"

namespace challengetest {
namespace {

namespace mb = module_boss;
namespace wb = features::world_boss_request;
using battle::FightData;
using core::MsgID;

class WorldBossWorldTest : public ChallengeServerTest {
protected:
    WorldBossWorldTest() {
        gameWorld = testserver::GameWorld::create(server);
        auto account = testserver::sampleAccount("hunter", "Hunter", 7001);
        account.values[module_props::NUMERICAL_GOLD] = 100;
        gameWorld->addAccount(account);
        gameWorld->bindNextConnection("hunter");
        auto module = std::make_unique<testserver::WorldBossWorld>(*gameWorld);
        boss = module.get();
        gameWorld->addModule(std::move(module));
        connect();
        recordPosts({MsgID::WORLD_BOSS_UPDATE_INFO, MsgID::WORLD_BOSS_ENTER_FIGHT,
                     MsgID::WORLD_BOSS_HP_REFRESH, MsgID::WORLD_BOSS_CLEARCD,
                     MsgID::WORLD_BOSS_RANK_UPDATE, MsgID::WORLD_BOSS_INSPIRE});
    }
    std::shared_ptr<const mb::PBMsgWorldBossFightRes> lastFight() const {
        for (size_t i = posted.size(); i-- > 0;)
            if (posted[i] == MsgID::WORLD_BOSS_ENTER_FIGHT)
                return bundles[i]->getValue<std::shared_ptr<mb::PBMsgWorldBossFightRes>>("fightRes");
        return nullptr;
    }
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::WorldBossWorld* boss = nullptr;
};

TEST_F(WorldBossWorldTest, AFightACooldownClearedWithGoldAndTheRanking) {
    features::challenge_request::EnterWorldBossReq(0);
    settle();
    EXPECT_TRUE(isOpen(features::WorldBossReceive::kPanel));

    wb::WorldBossInspireReq(1);
    settle();
    ASSERT_EQ(posted.back(), MsgID::WORLD_BOSS_INSPIRE);

    wb::WorldBossFightReq();
    settle();
    auto fight = lastFight();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->role_damage(), 1100) << "one inspiration raises the damage by a tenth";
    EXPECT_EQ(boss->bossHp(), 100000 - 1100);
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_HP_REFRESH);

    // The battle's end refreshes the panel behind the result screen.
    core::BundlePtr start = core::Bundle::create();
    start->setValue("Rank", 1);
    start->setValue("Damage", int64_t{1100});
    start->setValue("isAutoFight", true);
    FightData::Instance().SetFightData(start, 0, FightData::WorldBoss, true);
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    settle();
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_UPDATE_INFO);
    EXPECT_TRUE(isOpen("panels/BattleWinPopup"));

    wb::WorldBossFightReq();
    settle();
    ASSERT_EQ(gameWorld->refusals().size(), 1u);
    EXPECT_EQ(gameWorld->refusals()[0].code, err_code::ERR_WORLD_BOSS_IN_WAITING_CD);

    wb::WorldBossClearCDReq();
    settle();
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_CLEARCD);
    wb::WorldBossFightReq();
    settle();
    EXPECT_EQ(gameWorld->refusals().size(), 1u);
    EXPECT_EQ(boss->damageOf("hunter"), 2200);
    EXPECT_EQ(gameWorld->account("hunter")->values[module_props::NUMERICAL_GOLD], 100 - 20 - 10);

    wb::WorldBossDamageRankReq();
    settle();
    ASSERT_EQ(posted.back(), MsgID::WORLD_BOSS_RANK_UPDATE);
    auto rank = bundles.back()->getValue<std::shared_ptr<mb::PBMsgWorldBossDamageRankRes>>("damageRank");
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->damage_rank().rank(), 1);
    ASSERT_EQ(rank->damage_rank().damage_list().boss_damage_size(), 1);
    EXPECT_EQ(rank->damage_rank().damage_list().boss_damage(0).role_display().role_name(), "Hunter");
}

}  // namespace
}  // namespace challengetest

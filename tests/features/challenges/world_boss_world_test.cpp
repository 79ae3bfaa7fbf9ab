// The world boss against the world boss world: the entry opens the panel, a fight's damage comes
// back with the shared hit points, a fight in the cooldown is refused until gold clears it, the
// battle's end asks for the panel's refresh, and the ranking lists the player; a fight that moves
// the ranking is told to everyone online.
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
#include "testing/server/world/world_client.h"

namespace challengetest {
namespace {

namespace mb = module_boss;
namespace wb = features::challenges::world_boss_request;
using core::MsgID;
using features::battle::FightData;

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
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    EXPECT_TRUE(isOpen(features::challenges::WorldBossReceive::kPanel));

    wb::WorldBossInspireReq(1);
    settle();
    ASSERT_EQ(posted.back(), MsgID::WORLD_BOSS_INSPIRE);

    wb::WorldBossFightReq();
    settle();
    auto fight = lastFight();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->role_damage(), 1100) << "one inspiration raises the damage by a tenth";
    EXPECT_EQ(boss->bossHp(), 100000 - 1100);
    // The shared hit points, then the ranking the fight moved.
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[posted.size() - 2], MsgID::WORLD_BOSS_HP_REFRESH);
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_RANK_UPDATE);
    EXPECT_TRUE(bundles.back()->contains("damageRankData"));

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

// The ranking's refresh notice through two bare clients: a fight that moves the ranking is told
// to the fighter and to everyone else online, each with their own place and damage; a refused
// fight tells nobody.
TEST(WorldBossRankNotice, AFightThatMovesTheRankingIsToldToEveryoneOnline) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    world->addModule(std::make_unique<testserver::WorldBossWorld>(*world));
    world->addAccount(testserver::sampleAccount("ann", "Ann", 7101));
    world->addAccount(testserver::sampleAccount("bo", "Bo", 7102));
    testserver::WorldClient ann(server.port());
    testserver::WorldClient bo(server.port());
    ASSERT_TRUE(ann.login("ann"));
    ASSERT_TRUE(bo.login("bo"));
    auto rankOf = [](testserver::WorldClient& client) {
        auto frame = client.waitFor(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY);
        EXPECT_TRUE(frame) << "no ranking notice";
        auto note = frame ? frame->as<mb::PBMsgWorldBossDamageRankRefreshNoitfy>() : std::nullopt;
        return note ? note->damage_rank() : mb::PBWorldBossDamageRank();
    };

    ann.send(mb::ID_WORLD_BOSS_FIGHT_REQ, mb::PBMsgWorldBossFightReq());
    ASSERT_TRUE(ann.waitFor(mb::ID_WORLD_BOSS_FIGHT_RES));
    const mb::PBWorldBossDamageRank annSees = rankOf(ann);
    EXPECT_EQ(annSees.rank(), 1);
    EXPECT_EQ(annSees.damage(), 1000);
    ASSERT_EQ(annSees.damage_list().boss_damage_size(), 1);
    EXPECT_EQ(annSees.damage_list().boss_damage(0).role_display().role_name(), "Ann");
    // Bo has not fought: unranked, but the list he sees has Ann in it.
    const mb::PBWorldBossDamageRank boSees = rankOf(bo);
    EXPECT_EQ(boSees.rank(), 0);
    EXPECT_EQ(boSees.damage(), 0);
    EXPECT_EQ(boSees.damage_list().boss_damage_size(), 1);

    bo.send(mb::ID_WORLD_BOSS_FIGHT_REQ, mb::PBMsgWorldBossFightReq());
    ASSERT_TRUE(bo.waitFor(mb::ID_WORLD_BOSS_FIGHT_RES));
    EXPECT_EQ(rankOf(bo).damage_list().boss_damage_size(), 2);
    EXPECT_EQ(rankOf(ann).damage_list().boss_damage_size(), 2) << "Ann hears of Bo's fight";

    // In the cooldown the fight is refused and the ranking does not move.
    ann.send(mb::ID_WORLD_BOSS_FIGHT_REQ, mb::PBMsgWorldBossFightReq());
    ann.drain();
    bo.drain();
    EXPECT_EQ(ann.errorCodes(), std::vector<std::int32_t>{err_code::ERR_WORLD_BOSS_IN_WAITING_CD});
    EXPECT_FALSE(ann.waitFor(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, std::chrono::milliseconds(0)));
    EXPECT_FALSE(bo.waitFor(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace challengetest

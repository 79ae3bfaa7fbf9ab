// The where-to-go hunt against the hunt world: nine nodes won one after another fill the
// jigsaw, which opens the boss; the boss's win uses one of each piece; and the world refuses a
// result for a battle it never handed out and a boss fight before the jigsaw is whole.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "features/battle/fight_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/where_go_info.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/where_go_world.h"

namespace challengetest {
namespace {

namespace cr = features::challenges::challenge_request;
using core::MsgID;
using features::battle::FightData;
using features::challenges::WhereGoInfo;
using testserver::WhereGoWorld;

class WhereGoWorldTest : public ChallengeServerTest {
protected:
    WhereGoWorldTest() {
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("seeker", "Seeker", 7001));
        gameWorld->bindNextConnection("seeker");
        auto module = std::make_unique<WhereGoWorld>(*gameWorld);
        hunt = module.get();
        gameWorld->addModule(std::move(module));
        connect();
        recordPosts({MsgID::FIGHT_START, MsgID::WHEREGO_BATTLE_REFRESH});
    }
    ~WhereGoWorldTest() override { WhereGoInfo::clearInstance(); }
    // Ends the battle the last FIGHT_START began with the outcome, through the hunt's end route.
    void endBattle(bool win) {
        core::BundlePtr start;
        for (size_t i = 0; i < posted.size(); ++i)
            if (posted[i] == MsgID::FIGHT_START) start = bundles[i];
        ASSERT_NE(start, nullptr);
        const int32_t battleId = start->contains("battle_id") ? start->getValue<int32_t>("battle_id") : 0;
        module_fight::PBFightEndReportList reports;
        reports.add_end_report();
        FightData::Instance().SetFightData(start, battleId, FightData::WhereGo, false);
        FightData::Instance().FightEnd(win, &reports, 0, 0);
        settle();
    }
    std::shared_ptr<testserver::GameWorld> gameWorld;
    WhereGoWorld* hunt = nullptr;
};

TEST_F(WhereGoWorldTest, NineNodesFillTheJigsawAndOpenTheBoss) {
    cr::WhereGoEnter();
    settle();
    WhereGoInfo& info = WhereGoInfo::Instance();
    ASSERT_EQ(info.BattleList.size(), 9u);
    EXPECT_EQ(info.getBattleInfo()->curIndex, 0);

    cr::WhereGoFight(0, true, 0);
    settle();
    ASSERT_EQ(gameWorld->refusals().size(), 1u);
    EXPECT_EQ(gameWorld->refusals()[0].code, err_code::ERR_EMPEROR_FRAG_NOT_ENOUGH);

    for (int32_t node = 1; node <= 9; ++node) {
        SCOPED_TRACE(node);
        cr::WhereGoFight(WhereGoWorld::battleIdOf(node, 1), false, 1);
        settle();
        endBattle(true);
        ASSERT_EQ(gameWorld->refusals().size(), 1u) << gameWorld->refusals().back().why;
        ASSERT_EQ(info.FragList.size(), static_cast<size_t>(node));
        ASSERT_EQ(info.NewFragList.size(), 1u);
        EXPECT_TRUE(info.NewFragList[0].newAdd);
    }
    EXPECT_TRUE(info.IsFinished());
    EXPECT_EQ(info.FightBossNum(), 1);
    EXPECT_EQ(info.getPassLevel(0), 8) << "the last node stays the current one";

    cr::WhereGoFight(0, true, 0);
    settle();
    EXPECT_TRUE(info.IsBoss);
    endBattle(true);
    EXPECT_EQ(hunt->hunt("seeker").bossWins, 1);
    EXPECT_FALSE(info.IsFinished()) << "the boss used one of each piece";
    EXPECT_TRUE(isOpen("panels/BattleWinPopup"));
}

TEST_F(WhereGoWorldTest, AResultForABattleNeverHandedOutIsRefused) {
    cr::WhereGoEnter();
    settle();
    cr::WhereGoFightResult(WhereGoWorld::battleIdOf(1, 0), 1, false, 0);
    settle();
    ASSERT_EQ(gameWorld->refusals().size(), 1u);
    EXPECT_EQ(gameWorld->refusals()[0].code, err_code::ERR_EMPEROR_BATTLE_ID);
    // Handed out at the easy difficulty, claimed at the common one.
    cr::WhereGoFight(WhereGoWorld::battleIdOf(1, 0), false, 0);
    settle();
    cr::WhereGoFightResult(WhereGoWorld::battleIdOf(1, 0), 1, false, 1);
    settle();
    ASSERT_EQ(gameWorld->refusals().size(), 2u);
    EXPECT_EQ(hunt->hunt("seeker").current, 1);
}

}  // namespace
}  // namespace challengetest

// The tower against the tower world: the page's information, a stage battle won and reported by
// its stage id, a box opened, the vein's guard passed and the vein attacked in a replayed
// battle; and the world refusing a win for a stage it never handed out and a sweep of a stage
// never passed before.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "config/proto_manager.h"
#include "features/battle/fight_data.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/tower_stage_config.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_tower.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/tower_world.h"

namespace challengetest {
namespace {

namespace tr = features::tower_request;
using battle::FightData;
using core::MsgID;
using features::ActiveTowerManager;

constexpr int32_t kRoleId = 7001;

class TowerWorldTest : public ChallengeServerTest {
protected:
    TowerWorldTest() {
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<features::TowerStageConfig>(), true);
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("climber", "Climber", kRoleId));
        gameWorld->bindNextConnection("climber");
        auto module = std::make_unique<testserver::TowerWorld>(*gameWorld);
        tower = module.get();
        gameWorld->addModule(std::move(module));
        connect();
        recordPosts({MsgID::FIGHT_START, MsgID::TOWER_REFRESH, MsgID::TOWER_REFRESH_SELF,
                     MsgID::TOWER_REFRESH_VEIN});
    }
    // Ends the battle the last FIGHT_START began, as its end route sees it.
    void endBattle(bool win) {
        core::BundlePtr start;
        for (size_t i = 0; i < posted.size(); ++i)
            if (posted[i] == MsgID::FIGHT_START) start = bundles[i];
        ASSERT_NE(start, nullptr);
        FightData::Instance().SetFightData(start, 0, start->getValue<int>("fightType"), false);
        FightData::Instance().FightEnd(win, nullptr, 0, 0);
        core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
        settle();
    }
    static const module_tower::PBCSelfTowerInfo& self() {
        return *ActiveTowerManager::Instance().TowerSelfInfo();
    }
    std::vector<testserver::Refusal> refusals() const { return gameWorld->refusals(); }

    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::TowerWorld* tower = nullptr;
};

TEST_F(TowerWorldTest, AStageABoxAndTheVeinAttack) {
    ActiveTowerManager::Instance().GetTowerInfo();
    settle();
    ASSERT_TRUE(ActiveTowerManager::Instance().Init);
    EXPECT_EQ(self().next_stage_id(), 1);
    ASSERT_NE(ActiveTowerManager::Instance().GetVeinInfoById(1), nullptr);
    EXPECT_EQ(ActiveTowerManager::Instance().GetVeinInfoById(1)->passed_pre_stage(), 0);
    // Every chapter of the tower's table has its vein, each held by the keeper's team, whose
    // face is that team's record.
    for (int32_t chapter : {1, 2, 3}) {
        const auto* vein = ActiveTowerManager::Instance().GetVeinInfoById(chapter);
        ASSERT_NE(vein, nullptr) << "chapter " << chapter;
        EXPECT_TRUE(vein->role_display().is_npc());
        EXPECT_EQ(vein->role_display().face_id(), vein->role_display().role_id());
        EXPECT_EQ(tower->veinHolder(chapter), 4001);
    }

    // The stage battle: the live battle starts, the win reports the stage, the record moves on.
    tr::TowerBeginStageFight(1);
    settle();
    ASSERT_FALSE(bundles.empty());
    endBattle(true);
    ASSERT_TRUE(refusals().empty()) << refusals().back().why;
    EXPECT_EQ(self().next_stage_id(), 2);
    EXPECT_TRUE(isOpen("panels/BattleWinPopup"));

    // The box stage: its popup, then its box.
    tr::TowerGetBoxInfo(2);
    settle();
    EXPECT_TRUE(isOpen(ActiveTowerManager::kBoxPopup));
    tr::TowerGetBoxAward(2);
    settle();
    EXPECT_TRUE(isOpen("panels/GainPropPopup"));
    EXPECT_EQ(self().next_stage_id(), 3);

    // A win for a stage the world never handed out, and a sweep of a stage never passed.
    tr::TowerStageFightFinish(3);
    tr::TowerSweepStage(3);
    settle();
    ASSERT_EQ(refusals().size(), 2u);
    EXPECT_EQ(refusals()[0].code, err_code::ERR_TOWER_STAGE_CAN_NOT_FIGHT);
    EXPECT_EQ(refusals()[1].code, err_code::ERR_TOWER_STAGE_NOT_PASSED);
    EXPECT_EQ(self().next_stage_id(), 3);

    // The guard, then the vein.
    tr::TowerBeginStageFight(3);
    settle();
    endBattle(true);
    EXPECT_EQ(ActiveTowerManager::Instance().GetVeinInfoById(1)->passed_pre_stage(), 1);
    posted.clear();
    bundles.clear();
    tr::TowerVeinOccupy(1);
    settle();
    ASSERT_EQ(posted.front(), MsgID::FIGHT_START);
    EXPECT_EQ(bundles.front()->getValue<int>("fightType"), static_cast<int>(FightData::TowerVein));
    EXPECT_EQ(ActiveTowerManager::Instance().GetVeinInfoById(1)->role_display().role_id(), kRoleId);
    EXPECT_EQ(tower->veinHolder(1), kRoleId);
    endBattle(true);
    EXPECT_TRUE(isOpen(ActiveTowerManager::kVeinResultPopup));
    EXPECT_EQ(refusals().size(), 2u);
}

}  // namespace
}  // namespace challengetest

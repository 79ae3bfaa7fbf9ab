// The tower against the tower world: the page's information, a stage battle won and reported by
// its stage id, a box opened, the vein's guard passed and the vein attacked in a replayed
// battle; and the world refusing a win for a stage it never handed out and a sweep of a stage
// never passed before. Then the chapter sweep and a player-held vein through bare clients.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "config/proto_manager.h"
#include "features/battle/fight_data.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/tower_stage_config.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_tower.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/tower_world.h"
#include "testing/server/world/world_client.h"

namespace challengetest {
namespace {

namespace tr = features::challenges::tower_request;
using core::MsgID;
using features::battle::FightData;
using features::challenges::ActiveTowerManager;

class TowerWorldTest : public ChallengeServerTest {
protected:
    TowerWorldTest() {
        loadConfig();
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::challenges::TowerStageConfig>(), true);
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
    // The report carries what the result popup draws: both sides' portraits and fielded cards,
    // the keeper who held the vein as the defender.
    auto end = bundles.front()->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("endReport");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->role_display1().role_id(), kRoleId);
    EXPECT_TRUE(end->role_display2().is_npc());
    EXPECT_EQ(end->dec_id(), end->role_display2().role_id());
    EXPECT_GT(end->src_client().herolist_size(), 0);
    EXPECT_GT(end->dec_client().herolist_size(), 0);
    EXPECT_EQ(ActiveTowerManager::Instance().GetVeinInfoById(1)->role_display().role_id(), kRoleId);
    EXPECT_EQ(tower->veinHolder(1), kRoleId);
    endBattle(true);
    EXPECT_TRUE(isOpen(ActiveTowerManager::kVeinResultPopup));
    EXPECT_EQ(refusals().size(), 2u);
}


// The chapter sweep and a player-held vein, through bare clients of the tower world: a chapter
// climbed in an earlier run is swept whole with a drop per stage credited to the bag, and the
// world refuses an unknown chapter, a chapter never passed, one ahead of the climb and a second
// sweep of the same run.
class TowerChapterSweep : public ::testing::Test {
protected:
    TowerChapterSweep() {
        world = testserver::GameWorld::create(server);
        auto module = std::make_unique<testserver::TowerWorld>(*world);
        tower = module.get();
        world->addModule(std::move(module));
        world->addAccount(testserver::sampleAccount("climber", "Climber", kRoleId));
        world->addAccount(testserver::sampleAccount("fresh", "Fresh", kRoleId + 1));
        world->addAccount(testserver::sampleAccount("qing", "Lady Qing", 90101));
        testserver::TowerWorld::Run climbed;
        climbed.highest = 3;  // the chapter's three stages, passed in an earlier run
        climbed.occupyTimes = 1;
        tower->setRun("climber", climbed);
        tower->setHolder(1, "qing", 90101);
    }
    std::int64_t silk(const std::string& account) const {
        std::int64_t n = 0;
        const std::optional<testserver::PlayerState> state = world->account(account);
        for (const auto& grid : state->bag)
            if (grid.itemId == 40001) n += grid.count;
        return n;
    }
    std::vector<std::int32_t> refusalCodes() const {
        std::vector<std::int32_t> codes;
        for (const auto& r : world->refusals()) codes.push_back(r.code);
        return codes;
    }
    static std::optional<module_tower::PBMsgTowerInfoRes> info(testserver::WorldClient& client) {
        client.send(module_tower::ID_C2S_TOWER_INFO_REQ, module_tower::PBMsgTowerInfoReq());
        auto frame = client.waitFor(module_tower::ID_S2C_TOWER_INFO_RES);
        return frame ? frame->as<module_tower::PBMsgTowerInfoRes>() : std::nullopt;
    }
    static void sweep(testserver::WorldClient& client, std::int32_t chapter) {
        module_tower::PBMsgTowerSDChapterReq req;
        req.set_chapter_id(chapter);
        client.send(module_tower::ID_C2S_TOWER_SD_CHAPTER_REQ, req);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::TowerWorld* tower = nullptr;
};

TEST_F(TowerChapterSweep, AChapterPassedBeforeIsSweptWholeOnce) {
    testserver::WorldClient climber(server.port());
    ASSERT_TRUE(climber.login("climber"));
    auto before = info(climber);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->self_info().chapter_can_sd(), 1);
    EXPECT_EQ(before->self_info().next_stage_id(), 1);
    const std::int64_t silkBefore = silk("climber");

    sweep(climber, 1);
    auto swept = climber.waitFor(module_tower::ID_S2C_TOWER_SD_CHAPTER_RES);
    ASSERT_TRUE(swept);
    auto res = swept->as<module_tower::PBMsgTowerSDChapterRes>();
    ASSERT_TRUE(res);
    ASSERT_EQ(res->battle_drop_size(), 3) << "one drop per stage swept";
    EXPECT_EQ(res->battle_drop(1).drop_list().props_list(0).props_num(), 2) << "the box's yield";
    EXPECT_EQ(res->self_info().next_stage_id(), 0) << "the tower's last chapter is climbed";
    EXPECT_EQ(res->self_info().next_chapter_id(), 2);
    EXPECT_EQ(res->self_info().chapter_can_sd(), 0);
    EXPECT_EQ(silk("climber"), silkBefore + 4) << "the drops reach the bag";
    EXPECT_TRUE(refusalCodes().empty());

    // Nothing of the chapter is left to sweep in this run.
    sweep(climber, 1);
    climber.drain();
    EXPECT_EQ(refusalCodes(), std::vector<std::int32_t>{err_code::ERR_TOWER_SD_CHAPTER_NO_STAGE});
    EXPECT_EQ(silk("climber"), silkBefore + 4);
}

TEST_F(TowerChapterSweep, ChaptersNotPassedOrUnknownAreRefused) {
    testserver::WorldClient fresh(server.port());
    ASSERT_TRUE(fresh.login("fresh"));
    auto before = info(fresh);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->self_info().chapter_can_sd(), 0) << "nothing was passed before";
    sweep(fresh, 1);
    sweep(fresh, 9);
    fresh.drain();
    EXPECT_EQ(refusalCodes(), (std::vector<std::int32_t>{err_code::ERR_TOWER_STAGE_NOT_PASSED,
                                                         err_code::ERR_TOWER_UNKNOWN_CHAPTER_ID}));
    EXPECT_EQ(tower->run("fresh").nextStage, 1) << "the run stays where it was";
}

TEST_F(TowerChapterSweep, AVeinHeldByAPlayerShowsThatRoleToEveryViewer) {
    testserver::WorldClient climber(server.port());
    ASSERT_TRUE(climber.login("climber"));
    module_tower::PBMsgTowerVeinInfoReq req;
    req.set_vein_id(1);
    climber.send(module_tower::ID_C2S_TOWER_VEIN_INFO_REQ, req);
    auto frame = climber.waitFor(module_tower::ID_S2C_TOWER_VEIN_INFO_RES);
    ASSERT_TRUE(frame);
    auto res = frame->as<module_tower::PBMsgTowerVeinInfoRes>();
    ASSERT_TRUE(res);
    const auto& holder = res->vein_info().vein().role_display();
    EXPECT_FALSE(holder.is_npc());
    EXPECT_EQ(holder.role_id(), 90101);
    EXPECT_EQ(holder.role_name(), "Lady Qing") << "the holder's name, not the viewer's";
    EXPECT_EQ(holder.main_hero_id(), 1001);
    EXPECT_GT(holder.power(), 0);
    EXPECT_EQ(res->vein_info().occupy_times(), 1);
    EXPECT_EQ(res->vein_info().max_occupy_times(), 3);
    ASSERT_EQ(res->vein_info().consume().props_list_size(), 1);
    EXPECT_EQ(res->vein_info().consume().props_list(0).props_num(), 10) << "an attack's price";

    // Without the gold the attack is refused and nothing changes hands.
    world->editAccount("climber", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 5; });
    module_tower::PBMsgTowerOccupyReq attack;
    attack.set_vein_id(1);
    climber.send(module_tower::ID_C2S_TOWER_OCCUPY_REQ, attack);
    climber.drain();
    EXPECT_EQ(refusalCodes(), std::vector<std::int32_t>{err_code::ERR_GOLD_NOT_ENOUGH});
    EXPECT_EQ(tower->veinHolder(1), 90101);
    EXPECT_EQ(tower->run("climber").occupyTimes, 1);
    // With it, the attack takes the vein from her and charges the price.
    world->editAccount("climber", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 15; });
    climber.send(module_tower::ID_C2S_TOWER_OCCUPY_REQ, attack);
    ASSERT_TRUE(climber.waitFor(module_tower::ID_S2C_TOWER_OCCUPY_RES));
    EXPECT_EQ(tower->veinHolder(1), kRoleId);
    EXPECT_EQ(world->account("climber")->values.at(module_props::NUMERICAL_GOLD), 5);
}

}  // namespace
}  // namespace challengetest

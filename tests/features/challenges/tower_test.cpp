// The tower's state and replies against a scripted test server: the vein map's rules, which
// setter each reply calls and what it posts, the popups the replies open, the activity refresh,
// the vein battle's banner hold, and the tower tables' look-ups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "challenge_fixture.h"
#include "config/db_configs.pb.h"
#include "features/activities/active_data.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_stage_config.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_tower.pb.h"

namespace challengetest {
namespace {

namespace mt = module_tower;
using core::MsgID;
using features::challenges::ActiveTowerManager;

// Builds the smallest vein record these tests need: an id and the holder's role id. The other
// fields stay unset, so a check on the holder's role id is enough to tell which record was kept.
mt::PBCVein vein(int32_t id, int32_t holder) {
    mt::PBCVein v;
    v.set_vein_id(id);
    v.mutable_role_display()->set_role_id(holder);
    return v;
}

// The arguments run next chapter, next stage, best stage ever: self(1, 3, 2) is a run about to
// fight stage 3 of chapter 1 whose best is stage 2. Leaving out the last gives a best of 0.
mt::PBCSelfTowerInfo self(int32_t nextChapter, int32_t nextStage, int32_t highest = 0) {
    mt::PBCSelfTowerInfo info;
    info.set_next_chapter_id(nextChapter);
    info.set_next_stage_id(nextStage);
    info.set_history_highest_stage_id(highest);
    return info;
}

class TowerTest : public ChallengeServerTest {
protected:
    // Only the four messages listed here are compared through posted; FIGHT_END, sent by the
    // banner test, is not among them. posted and bundles run in parallel, entry i of one belonging
    // to entry i of the other, so tests that read bundles clear both.
    TowerTest() {
        connect();
        recordPosts({MsgID::TOWER_REFRESH, MsgID::TOWER_REFRESH_SELF, MsgID::TOWER_REFRESH_VEIN,
                     MsgID::FIGHT_START});
    }
    static ActiveTowerManager& tower() { return ActiveTowerManager::Instance(); }
    void info(const mt::PBCSelfTowerInfo& record, std::initializer_list<mt::PBCVein> veins) {
        mt::PBMsgTowerInfoRes res;
        *res.mutable_self_info() = record;
        // mutable_vein_list() marks the list as present even when no vein follows. Calls passing
        // {} depend on this: an empty list is accepted, whereas a missing one makes the whole
        // reply be dropped.
        auto* list = res.mutable_tower_info()->mutable_vein_list();
        for (const auto& v : veins) *list->add_veins() = v;
        deliver(mt::ID_S2C_TOWER_INFO_RES, res);
    }
};

TEST_F(TowerTest, AVeinBeforeTheListIsDroppedAndARepeatedIdKeepsTheLaterRecord) {
    mt::PBCVein early = vein(1, 500);
    tower().SetVeinInfo(&early, true);
    // A single vein updates an existing list but does not create one, so there is still no list
    // and no refresh goes out.
    EXPECT_EQ(tower().VeinInfo(), nullptr);
    EXPECT_TRUE(posted.empty());

    mt::PBCVeinList list;
    *list.add_veins() = vein(1, 600);
    *list.add_veins() = vein(1, 700);
    tower().SetVeinInfos(&list, true);
    ASSERT_NE(tower().GetVeinInfoById(1), nullptr);
    // Both records carry id 1, held by 600 and then 700. The second replaces the first, the clash
    // is logged once, and the whole list gives one refresh, not one per vein.
    EXPECT_EQ(tower().GetVeinInfoById(1)->role_display().role_id(), 700);
    EXPECT_EQ(log.count("Vein Already contain veinId : 1"), 1);
    EXPECT_EQ(posted, std::vector<int32_t>{MsgID::TOWER_REFRESH});
}

TEST_F(TowerTest, TowerInformationNeedsItsVeinListAndInitialisesOnce) {
    mt::PBMsgTowerInfoRes partial;
    *partial.mutable_self_info() = self(2, 7);
    deliver(mt::ID_S2C_TOWER_INFO_RES, partial);
    // The reply does carry a valid self record, yet it is not applied on its own: the record and
    // the veins are taken together or not at all.
    EXPECT_EQ(tower().TowerSelfInfo(), nullptr) << "without a vein list nothing changes";
    EXPECT_FALSE(tower().Init);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(log.count("PBMsgTowerInfoRes has null"), 1);

    info(self(2, 7), {vein(1, 500)});
    EXPECT_TRUE(tower().Init);
    ASSERT_NE(tower().TowerSelfInfo(), nullptr);
    EXPECT_EQ(tower().TowerSelfInfo()->next_stage_id(), 7);
    // Record and list arrive together under a single TOWER_REFRESH, with no separate self or vein
    // refresh beside it.
    EXPECT_EQ(posted, std::vector<int32_t>{MsgID::TOWER_REFRESH});
}

TEST_F(TowerTest, EachReplyAppliesRecordAndVeinInOrderAndPostsTheirRefreshes) {
    info(self(1, 2), {vein(1, 500)});
    // Drops the refresh posted by the set-up reply, so the comparisons below see only what each
    // later reply posts.
    posted.clear();
    bundles.clear();

    // A pass without a vein still tells the page its record changed.
    mt::PBMsgTowerPassBattleRes pass;
    *pass.mutable_self_info() = self(1, 3, 2);
    deliver(mt::ID_S2C_TOWER_PASS_BATTLE_RES, pass);
    EXPECT_EQ(posted, std::vector<int32_t>{MsgID::TOWER_REFRESH_SELF});
    EXPECT_TRUE(isOpen("panels/BattleWinPopup"));

    posted.clear();
    bundles.clear();
    mt::PBMsgTowerSDStageRes sweep;
    *sweep.mutable_vein() = vein(1, 800);
    deliver(mt::ID_S2C_TOWER_SD_STAGE_RES, sweep);
    EXPECT_TRUE(isOpen("panels/BattleSweepResultPopup"));
    EXPECT_TRUE(posted.empty()) << "the sweep's vein goes in silently and there is no record";
    EXPECT_EQ(tower().GetVeinInfoById(1)->role_display().role_id(), 800);

    posted.clear();
    bundles.clear();
    mt::PBMsgTowerLoseVeinNotify lost;
    *lost.mutable_self_info() = self(1, 3, 2);
    *lost.mutable_vein() = vein(1, 900);
    deliver(mt::ID_S2C_TOWER_LOSE_VEIN_NOTIFY, lost);
    // Comparing whole vectors checks order as well as content: the record's refresh comes before
    // the vein's.
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::TOWER_REFRESH_SELF, MsgID::TOWER_REFRESH_VEIN}));

    // The box: the gained items, and the open box popup refreshed.
    mt::PBMsgTowerStageBoxInfoRes boxInfo;
    boxInfo.set_stage_id(4);
    deliver(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES, boxInfo);
    EXPECT_TRUE(isOpen(ActiveTowerManager::kBoxPopup));
    mt::PBMsgTowerOpenStageBoxRes opened;
    deliver(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES, opened);
    EXPECT_FALSE(isOpen("panels/GainPropPopup")) << "no drop list: logged, nothing shown";
    EXPECT_EQ(log.count("PBMsgTowerOpenStageBoxRes has null"), 1);
    // The same message is sent again, now with one item, so the drop list is the only difference
    // between the logged reply and the one that opens the popup.
    opened.mutable_drop_list()->add_props_list()->set_props_id(9);
    deliver(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES, opened);
    EXPECT_TRUE(isOpen("panels/GainPropPopup"));
}

TEST_F(TowerTest, TheVeinBattleHoldsTheBannersUntilABattleEndsOrLogout) {
    std::set<std::string> holds;
    ui::BroadcastLaneHooks lanes;
    // The flag says whether the lane may run: false adds the key to the set and true removes it. A
    // key found in the set therefore means the banners are held.
    lanes.holdSystemLane = [&holds](const std::string& key, bool enable) {
        if (enable)
            holds.erase(key);
        else
            holds.insert(key);
    };
    ui::PanelManager::setBroadcastLanes(lanes);
    auto held = [&holds] { return holds.count(ActiveTowerManager::kBroadcastHold) > 0; };
    info(self(1, 2), {vein(1, 500)});
    posted.clear();
    bundles.clear();
    mt::PBMsgTowerOccupyRes occupy;
    *occupy.mutable_vein_info()->mutable_vein() = vein(1, 7001);
    *occupy.mutable_self_info() = self(1, 2);
    // Touching the field makes an empty report present in the reply; its contents stay at their
    // defaults.
    occupy.mutable_report();
    deliver(mt::ID_S2C_TOWER_OCCUPY_RES, occupy);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::FIGHT_START, MsgID::TOWER_REFRESH_SELF,
                                            MsgID::TOWER_REFRESH_VEIN}));
    // FIGHT_START was posted first, so the first bundle is the battle's own.
    ASSERT_EQ(bundles[0]->getValue<int>("fightType"), 15);
    EXPECT_EQ(bundles[0]->getValue<int>("VeinId"), 1);
    EXPECT_TRUE(held());

    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
    EXPECT_FALSE(held()) << "any battle's end lets the banners go";

    // FIGHT_END released the hold, so the same reply is delivered again to take it anew before
    // logout is tried.
    deliver(mt::ID_S2C_TOWER_OCCUPY_RES, occupy);
    EXPECT_TRUE(held());
    app::runLogoutHooks(app::LogoutStage::Always);
    EXPECT_FALSE(held()) << "logout lets them go too";
    // The installed hook refers to the local set, so empty hooks replace it before the set is
    // destroyed.
    ui::PanelManager::setBroadcastLanes({});
    // The logout hooks also cleared the tower's own state: the flag is down and the vein list gone
    // until another information reply comes.
    EXPECT_FALSE(tower().Init);
    EXPECT_EQ(tower().VeinInfo(), nullptr);
}

TEST_F(TowerTest, TheActivityRefreshAsksAgainOnlyWhenTheRunMovedPastTheChapter) {
    info(self(3, 20), {});
    struct Row {
        std::vector<int32_t> param;
        bool asks;
    };
    // The run stands at chapter 3, stage 20. {2, 15} asks because its chapter 2 lies behind the
    // run's 3. {3, 20} is level and {4, 21} is ahead, so neither asks. {2} names an earlier
    // chapter too, but a lone value without a stage sends nothing.
    const Row rows[] = {{{2}, false}, {{3, 20}, false}, {{4, 21}, false}, {{2, 15}, true}};
    size_t before = sent(module_tower::ID_C2S_TOWER_INFO_REQ).size();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.param.size());
        module_core::PBMsgActiveListNotify list;
        auto* active = list.add_active_list();
        active->set_active_id(ActiveTowerManager::kActiveTower);
        for (int32_t v : r.param) active->add_param(v);
        // The registry announces the list itself, naming the tower.
        features::activities::ActiveData::Instance().updateList(list);
        const size_t now = sent(module_tower::ID_C2S_TOWER_INFO_REQ).size();
        EXPECT_EQ(now - before, r.asks ? 1u : 0u);
        // The server's list of requests keeps growing, so each row is judged by the difference
        // from the count after the previous row.
        before = now;
    }
}

TEST_F(TowerTest, TheFirstPassPreviewShowsOnlyAStageAboveTheBest) {
    info(self(1, 5, 4), {});
    mt::PBMsgTowerFirstPassBoxInfoRes res;
    // The best stage is 4, so a preview of 4 is ignored and one of 5 is shown. The ignored case
    // goes first, since a popup left open by the other would spoil its check.
    res.set_stage_id(4);
    deliver(mt::ID_S2C_TOWER_FIRST_PASS_BOX_INFO_RES, res);
    EXPECT_FALSE(isOpen("panels/TaskActiveAwardPopup"));
    res.set_stage_id(5);
    deliver(mt::ID_S2C_TOWER_FIRST_PASS_BOX_INFO_RES, res);
    EXPECT_TRUE(isOpen("panels/TaskActiveAwardPopup"));
}

TEST_F(TowerTest, TheTablesFindStagesByChapterAndChaptersById) {
    // The look-ups below read the loaded configuration, so it has to be in place before the first
    // of them.
    loadConfig();
    features::challenges::TowerStageConfig stages;
    features::challenges::TowerChapterConfig chapters;
    ASSERT_NE(stages.getStageConfig(1), nullptr);
    EXPECT_EQ(stages.getStageConfig(1)->towerchapterid(), 1);
    EXPECT_NE(stages.getStageConfig(1, 1), nullptr);
    // The two-argument form takes the chapter first, then the stage. Stage 1 exists but belongs to
    // chapter 1, so asking for it under chapter 2 finds nothing and logs the pair.
    EXPECT_EQ(stages.getStageConfig(2, 1), nullptr);
    EXPECT_EQ(log.count("Stage config is null chapterId : 2 stageId : 1"), 1);
    ASSERT_NE(stages.getStagesConfigByChaterId(1), nullptr);
    EXPECT_EQ(chapters.getAllChapterConfig().size(), 3u);
    EXPECT_EQ(chapters.getChapterConfigByChapterId(99), nullptr);
    // Asked twice on purpose: a miss is logged on each call, which the count of 2 confirms.
    EXPECT_EQ(chapters.getChapterConfigByChapterId(99), nullptr);
    EXPECT_EQ(log.count("Chapter config is null chapterId : 99"), 2);
}

}  // namespace
}  // namespace challengetest

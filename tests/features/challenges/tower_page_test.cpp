// The tower's page in the activity-battles hub on its shipped template, fed by the tower's
// replies: the chapter rows and their states, the first refill opening the climbed chapter, the
// stage rows (passed, current, ahead; box and battle stages), one animation at a time, a climbed
// chapter closing and the next one opening by itself, the guarded chapter sweep; the box popup's
// opening effect made once per opening without piling up. And the page's rules as tables.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "features/activities/active_battle_popup.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_page.h"
#include "features/challenges/tower_popups.h"
#include "features/challenges/tower_stage_config.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "core/const_define.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_tower.pb.h"
#include "ui/widgets/ui_effect_config.h"

namespace challengetest {
namespace {

namespace mt = module_tower;
namespace tower_rules = features::challenges::tower_rules;
using features::challenges::ActiveTemplateTower;
using features::challenges::ActiveTemplateTowerChapterItem;
using features::challenges::ActiveTemplateTowerStageItem;
using tower_rules::ChapterType;
using tower_rules::StageState;

// Each case asks for stage 5's row from the next stage, the best-ever stage and the box flag. A
// next stage of 0 means the run is over, so stage 5 counts as passed although 5 is above 0. The
// first-pass box needs a stage that is not a box stage and lies above the best ever: with a best
// of 4 it shows (5 > 4), with a best of 5 it does not.
TEST(TowerPageRules, StageRows) {
    struct Case {
        const char* what;
        int32_t next;
        int32_t highest;
        bool box;
        StageState state;
        bool sweep;
        bool showBox;
    };
    // Stage 5 against the run; sweeping is allowed by the server in every case.
    const Case cases[] = {
        {"the run is over", 0, 9, false, StageState::Passed, false, false},
        {"below the next stage", 6, 5, false, StageState::Passed, true, false},
        {"the next stage", 5, 4, false, StageState::Current, true, true},
        {"beyond the next stage", 4, 3, false, StageState::Ahead, false, true},
        {"a box stage never offers the first-pass box", 5, 4, true, StageState::Current, true,
         false},
        {"at the best-ever stage", 5, 5, false, StageState::Current, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh message for each case, so no field set by an earlier row of the table leaks into
        // the next.
        mt::PBCSelfTowerInfo self;
        self.set_next_stage_id(c.next);
        self.set_history_highest_stage_id(c.highest);
        self.set_stage_can_sd(1);
        const tower_rules::StageRow row = tower_rules::stageRow(5, c.box, self);
        EXPECT_EQ(row.state, c.state);
        EXPECT_EQ(row.canSweep, c.sweep);
        EXPECT_EQ(row.showBox, c.showBox);
        // Only the server's flag changes here, so a sweep that was allowed a moment ago must be
        // turned off by the flag alone. In the cases that expect no sweep anyway, this check adds
        // nothing.
        self.set_stage_can_sd(0);
        EXPECT_FALSE(tower_rules::stageRow(5, c.box, self).canSweep)
            << "the server forbids sweeping";
    }
}

// Pure arithmetic with no page behind it. The expected values are written as sums, so each term
// can be matched to an argument: row height 120, clip height 700, starting offset 290. Two rows of
// 120 above the climbed one give 240 to scroll; eight would give 960, but the list ends after 1200
// - 700 = 500, so 500 is used.
TEST(TowerPageRules, ChaptersScrollAndOpen) {
    // The first argument is the chapter asked about, the second the chapter the run stands in.
    // Lower numbers are finished, the equal one is current, higher ones are locked.
    EXPECT_EQ(tower_rules::chapterStatus(1, 2), ChapterType::Finish);
    EXPECT_EQ(tower_rules::chapterStatus(2, 2), ChapterType::Current);
    EXPECT_EQ(tower_rules::chapterStatus(3, 2), ChapterType::Lock);
    // Ten rows of 120 in a 700 clip: the climbed row goes to the top...
    EXPECT_FLOAT_EQ(tower_rules::firstScrollY(10, 120, 700, 290, 2), 290 + 240);
    // ...but a row among the last ones only as far as the list's end.
    EXPECT_FLOAT_EQ(tower_rules::firstScrollY(10, 120, 700, 290, 8), 1200 - 700 + 290);
    // Open targets with S 290, R 50, H 700, P 120.
    EXPECT_FLOAT_EQ(tower_rules::openTargetY(0, 290, 50, 700, 120), 240);
    // The first argument is the row's distance from the opened chapter. The opened row itself goes
    // to S - R = 240, and a row two places before it stays two heights further up, at 480.
    EXPECT_FLOAT_EQ(tower_rules::openTargetY(-2, 290, 50, 700, 120), 240 + 240);
    // Rows after the opened one leave past the lower edge: H + R and half a row down, which is
    // -810 for the first of them.
    EXPECT_FLOAT_EQ(tower_rules::openTargetY(1, 290, 50, 700, 120), -700 - 50 - 60);
    // The third row after it keeps its spacing to the first, two more rows of 120 down, so the
    // rows do not collapse onto one spot while they slide: -810 - 240 = -1050.
    EXPECT_FLOAT_EQ(tower_rules::openTargetY(3, 290, 50, 700, 120), -700 - 50 - 60 - 240);
    // A list shorter than its clip: three rows of 80 make 240, which is 60 less than the clip of
    // 300. The result is the starting offset -100 less those 60.
    EXPECT_FLOAT_EQ(tower_rules::stageScrollY(3, 80, 300, -100, 1), -160);
    // A long list of 720 has room to scroll, so the third stage moves up by the two rows above it:
    // -100 + 2 * 80 = 60.
    EXPECT_FLOAT_EQ(tower_rules::stageScrollY(9, 80, 300, -100, 3), 60);
}

constexpr const char* kPage =
    "UIRoot/PopupCanvas/ActiveBattlePopup(Clone)/Pages/ActiveTemplateTower(Clone)";

class TowerPage : public ChallengeServerTest {
protected:
    TowerPage() {
        useShippedScreens({"panels/GateInfoPopup", "panels/GainPropPopup",
                           "panels/SevenDayNoticePopup", "panels/BattleSweepResultPopup"});
        // The hub's components and the tables have to be in place before openHub() shows the
        // popup, which is why the constructor does all of it and the tests only open the hub.
        features::activities::registerActiveBattleHub();
        loadConfig();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::challenges::TowerChapterConfig>(), true);
        protos.setProto(std::make_shared<features::challenges::TowerStageConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        protos.setProto(std::make_shared<config::NPCConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        features::heroes::registerHeroesComponents();
        connect();
    }
    // The manager is a singleton that outlives a single test, so it is cleared here to keep one
    // test's run out of the next.
    ~TowerPage() override { features::challenges::ActiveTowerManager::clearInstance(); }

    void openHub() {
        // The activity is listed first, then the same id is passed as ActiveId, so the hub opens
        // straight on the tower's page.
        listHubActivity(features::challenges::ActiveTowerManager::kActiveTower);
        auto bundle = core::Bundle::create();
        bundle->setValue("ActiveId", features::challenges::ActiveTowerManager::kActiveTower);
        ui::PanelManager::Instance().ShowPopup(features::activities::ActiveBattlePopup::kPath,
                                               bundle);
        settle();
    }
    // The tower information: the run at (chapter, stage), every chapter's vein held by a
    // fixture team whose guard is passed in chapter 1 only.
    void info(int32_t chapter, int32_t stage, int32_t chapterSweep = 0) {
        mt::PBMsgTowerInfoRes res;
        auto* self = res.mutable_self_info();
        self->set_next_chapter_id(chapter);
        self->set_next_stage_id(stage);
        // The best-ever mark stays at chapter 1, stage 1 whatever the caller passes. Battle stages
        // from 2 upwards are therefore above it and may offer their first-pass box.
        self->set_history_highest_chapter_id(1);
        self->set_history_highest_stage_id(1);
        self->set_cur_highest_chapter_id(chapter);
        self->set_cur_highest_stage_id(stage);
        self->set_chapter_can_sd(chapterSweep);
        for (int32_t id = 1; id <= 3; ++id) {
            auto* vein = res.mutable_tower_info()->mutable_vein_list()->add_veins();
            vein->set_vein_id(id);
            // The player's name carries colour markup on purpose: the page has to show the
            // brackets as typed and not let the name colour itself.
            vein->mutable_role_display()->set_role_name(id == 1 ? "[ff0000]Lady[-]" : "Guard");
            vein->mutable_role_display()->set_is_npc(id != 1);
            // A computer holder is recognised by its team number, 101. The name "Guard" sent with
            // it must not reach the page, which shows the team's own name instead.
            if (id != 1) vein->mutable_role_display()->set_role_id(101);
            if (id != 1) vein->mutable_role_display()->set_face_id(101);
            vein->set_passed_pre_stage(id == 1 ? 1 : 0);
        }
        deliver(mt::ID_S2C_TOWER_INFO_RES, res);
    }
    // Looked up by path on each call, so the result is null while the hub is closed or the page
    // has not been built. The pointer is borrowed from the scene.
    ActiveTemplateTower* page() {
        auto* go = engine::GameObject::find(kPage);
        return go ? go->getComponent<ActiveTemplateTower>() : nullptr;
    }
    // Null until the first information reply has built the rows. The row stays owned by the page's
    // map, so don't keep the pointer past the page's life.
    ActiveTemplateTowerChapterItem* chapter(int32_t id) {
        auto* p = page();
        if (!p) return nullptr;
        auto it = p->mChapters.find(id);
        return it == p->mChapters.end() ? nullptr : it->second.get();
    }
    ActiveTemplateTowerStageItem* stage(int32_t chapterId, int32_t stageId) {
        auto* row = chapter(chapterId);
        // Stage rows are reached through the chapter's current stage list, so a chapter without
        // one gives null here and not a crash.
        if (!row || !row->mCurrentStages) return nullptr;
        auto it = row->mCurrentStages->find(stageId);
        return it == row->mCurrentStages->end() ? nullptr : it->second.get();
    }
    // Row objects are named after the chapter id, so chapterPath(1) ends in "/Chapter1". These
    // paths serve tap(), which goes through real input, while chapter() and stage() reach the
    // components directly.
    std::string chapterPath(int32_t id) const {
        return std::string(kPage) + "/ChapterPanel/ChapterRoot/Chapter" + std::to_string(id);
    }
    std::string stagePath(int32_t chapterId, int32_t stageId) const {
        return chapterPath(chapterId) + "/StagePanel/StageRoot/Stage" + std::to_string(stageId);
    }
    static std::string text(engine::GameObject* root, const char* path) {
        engine::GameObject* go = root ? root->findPath(path) : nullptr;
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : std::string("<none>");
    }
    // Whether a shown label anywhere reads the text (the toasts).
    bool shownText(const std::string& wanted) const {
        // The whole text has to match, so a toast whose wording changes by one character counts as
        // not shown.
        for (auto* label : world.findObjectsOfType<gui::UILabel>())
            if (label->text() == wanted) return true;
        return false;
    }
    void animate() { frames(30); }  // longer than one open or close animation
};

// Follows one page from the empty state through the first reply to the taps on its stages. The run
// stands at stage 2 of chapter 1, which puts a passed, a current and a coming stage side by side
// in one chapter.
TEST_F(TowerPage, TheFirstRefillOpensTheClimbedChapterAndItsStages) {
    openHub();
    ASSERT_NE(page(), nullptr);
    // Opening the page asks for the information once; the rows wait for the answer and are not
    // built from guesses.
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_INFO_REQ).size(), 1u);
    EXPECT_TRUE(page()->mChapters.empty()) << "nothing before the answer";

    info(1, 2);
    animate();
    ActiveTemplateTower* p = page();
    ASSERT_EQ(p->mChapters.size(), 3u);
    EXPECT_EQ(chapter(1)->ChapterStatus, ChapterType::Current);
    EXPECT_EQ(chapter(2)->ChapterStatus, ChapterType::Lock);
    // Compared by identity: the open chapter is the very row held in the map, not a copy made for
    // the open state.
    EXPECT_EQ(p->mCurrentChapter.get(), chapter(1));
    EXPECT_FALSE(p->Animing());
    EXPECT_TRUE(chapter(1)->gameObject()->activeSelf());
    EXPECT_FALSE(chapter(2)->gameObject()->activeSelf()) << "the other rows slid out of view";
    EXPECT_FALSE(p->_chapterDrager->enabled()) << "an open chapter cannot be dragged";

    auto* row = chapter(1)->gameObject();
    EXPECT_EQ(text(row, "Name"), "The Hall of Trials");
    // Asserted and not just expected, because the next check reads the card's colour through this
    // pointer.
    ASSERT_NE(chapter(1)->mCard.get(), nullptr) << "the holder's icon";
    // The expected text is built in the order that matters: the name is escaped first and coloured
    // afterwards. The other way round, the colour tags themselves would be escaped and shown as
    // text.
    EXPECT_EQ(text(row, "Info"),
              "Vein held by " + core::ConstDefine::GetColoredString(
                                    gui::escapeMarkup("[ff0000]Lady[-]"),
                                    chapter(1)->mCard->CardColor()));
    ASSERT_NE(chapter(2)->mCard.get(), nullptr);
    EXPECT_EQ(chapter(2)->mCard->npcId(), features::challenges::tower_rules::npcHeroOfTeam(101));
    // Needed beside the comparison above: if the lookup failed, both sides there could be -1 and
    // still agree. An unknown team gives -1, as the next line shows.
    EXPECT_GT(features::challenges::tower_rules::npcHeroOfTeam(101), 0) << "the team's leader";
    EXPECT_EQ(features::challenges::tower_rules::npcHeroOfTeam(99999), -1);
    // Follows from passed_pre_stage, which info() sets to 1 for chapter 1 alone.
    EXPECT_TRUE(row->findPath("RoleIcon/CanOccupy")->activeSelf());
    EXPECT_EQ(text(chapter(2)->gameObject(), "Info"),
              "Vein held by " + core::ConstDefine::GetColoredString(
                                    "Maids of the gate", chapter(2)->mCard->CardColor()))
        << "a computer holder is named by its team";
    EXPECT_FALSE(row->findPath("BtnSweep")->activeSelf()) << "the server allows no sweep";
    // The two labels read different fields: the best ever comes from the history ids (1, 1), this
    // climb from the current ids (1, 2).
    EXPECT_EQ(text(p->gameObject(), "HistoryStage"), "Best ever: chapter 1, floor 1");
    EXPECT_EQ(text(p->gameObject(), "CurrentStage"), "This climb: chapter 1, floor 2");

    // Stage 1 is passed, the box stage 2 is the next one, stage 3 lies ahead.
    ASSERT_NE(stage(1, 3), nullptr);
    EXPECT_TRUE(stage(1, 1)->passed());
    // A passed stage cannot be tapped again, so its button is disabled, not just drawn
    // differently.
    EXPECT_FALSE(stage(1, 1)->gameObject()->getComponent<gui::UIButton>()->isEnabled());
    EXPECT_TRUE(stage(1, 2)->StageSpecial);
    EXPECT_TRUE(stage(1, 2)->gameObject()->findPath("Current")->activeSelf());
    // Stage 2 is above the best ever of 1, so only its being a box stage keeps the first-pass box
    // away.
    EXPECT_FALSE(stage(1, 2)->gameObject()->findPath("Box")->activeSelf()) << "a box stage";
    EXPECT_TRUE(stage(1, 3)->gameObject()->findPath("Box")->activeSelf())
        << "a battle stage above the best ever offers its first-pass box";

    // Beyond the next stage only a toast; the box stage asks for its box.
    tap(stagePath(1, 3));
    EXPECT_TRUE(shownText("Clear the floors below first."));
    // The toast alone would not prove the refusal; no battle request may have gone out either.
    EXPECT_TRUE(sent(mt::ID_C2S_TOWER_ENTER_BATTLE_REQ).empty());
    tap(stagePath(1, 2));
    auto asked = sent(mt::ID_C2S_TOWER_STAGE_BOX_INFO_REQ);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].as<mt::PBMsgTowerStageBoxInfoReq>()->stage_id(), 2);
    // The box is a tap target of its own inside the row. It answers even though stage 3 itself is
    // still out of reach.
    tap(stagePath(1, 3) + "/Box");
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_FIRST_PASS_BOX_INFO_REQ).size(), 1u);
    // The holder's icon asks for the chapter's vein.
    tap(chapterPath(1) + "/RoleIcon");
    auto veins = sent(mt::ID_C2S_TOWER_VEIN_INFO_REQ);
    ASSERT_EQ(veins.size(), 1u);
    // The vein asked for has the chapter's own number.
    EXPECT_EQ(veins[0].as<mt::PBMsgTowerVeinInfoReq>()->vein_id(), 1);
}

// The page's own buttons lie above the hub's veil: a tap on the shop button reaches it and asks
// for the gem shop's goods, and its panel sits between the veil and the chapter list.
TEST_F(TowerPage, TheShopAndRulesButtonsTakeTheirTapsOverTheHubsVeil) {
    openHub();
    info(1, 1);
    animate();
    engine::GameObject* pageObject = engine::GameObject::find(kPage);
    ASSERT_NE(pageObject, nullptr);
    engine::GameObject* veil = engine::GameObject::find("UIRoot/PopupCanvas/ActiveBattlePopup(Clone)/Mask");
    ASSERT_NE(veil, nullptr);
    // The page must lie strictly between its neighbours: above the veil, or the veil would take
    // the taps, and below the chapter panel, or the page would cover its own list.
    const int own = pageObject->getComponent<gui::UIPanel>()->depth();
    EXPECT_GT(own, veil->getComponent<gui::UIPanel>()->depth());
    EXPECT_LT(own, page()->_chapterPanel->depth());
    tap(std::string(kPage) + "/BtnShop");
    EXPECT_EQ(sent(module_shop::ID_ARENA_SHOP_GOODS_REQ).size(), 1u) << "the tap reached the shop button";
}

// A battle stage sends nothing when tapped. It opens the battle information and hands over a
// callback, and only that callback sends the request to enter.
TEST_F(TowerPage, ABattleStageOpensTheBattleInformationAndItsFightStartsTheStage) {
    openHub();
    info(1, 1);
    animate();
    tap(stagePath(1, 1));
    ASSERT_TRUE(isOpen("panels/GateInfoPopup"));
    ui::PanelBase* gate = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(gate, nullptr);
    auto bundle = gate->bundle();
    ASSERT_NE(bundle, nullptr);
    // The battle id and the stage id are different numbers: the popup gets 10101 for stage 1,
    // while the request further down has to carry the stage id 1.
    EXPECT_EQ(bundle->getValue<int>("BattleId"), 10101);
    EXPECT_EQ(bundle->getValue<int>("BattleType"), 5);
    EXPECT_EQ(bundle->getValue<int>("BattleParam"), 0) << "no sweep without the server's leave";
    // The type asked for must match the one stored, down to the shared pointer around the
    // function. The test then calls it directly, in place of the popup's own fight button.
    auto fight = bundle->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
    ASSERT_NE(fight, nullptr);
    (*fight)(10101);
    settle();
    auto asked = sent(mt::ID_C2S_TOWER_ENTER_BATTLE_REQ);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].as<mt::PBMsgTowerEnterBattleReq>()->stage_id(), 1);
    EXPECT_FALSE(isOpen("panels/GateInfoPopup"));
}

// Walks one page through closing, a refused opening, a tap to reopen and the move to the next
// chapter. Each step relies on the state the previous one left.
TEST_F(TowerPage, OneAnimationAtATimeAndAClimbedChapterHandsOverToTheNext) {
    openHub();
    info(1, 3, 1);
    animate();
    ActiveTemplateTower* p = page();
    ASSERT_EQ(p->mCurrentChapter.get(), chapter(1));

    // Closing; a click during the animation does nothing beyond its sound.
    p->onChapterItemClick(chapter(1));
    // The open chapter is dropped as the close starts, not when it ends, so during the animation
    // the page is busy and has no open chapter.
    EXPECT_TRUE(p->Animing());
    EXPECT_EQ(p->mCurrentChapter.get(), nullptr);
    // Chapter 1 is still the climbed one and nothing is open, so without the busy check this click
    // would open it again in the middle of its close.
    p->onChapterItemClick(chapter(1));
    EXPECT_EQ(p->mCurrentChapter.get(), nullptr) << "ignored while the close runs";
    animate();
    EXPECT_FALSE(p->Animing());
    EXPECT_TRUE(chapter(2)->gameObject()->activeSelf()) << "every row is back";
    // With no chapter open the list can be dragged again; it is locked only while one is open.
    EXPECT_TRUE(p->_chapterDrager->enabled());

    // Locked and finished chapters only toast.
    p->onChapterItemClick(chapter(2));
    EXPECT_TRUE(shownText("Climb the chapters below first."));
    EXPECT_EQ(p->mCurrentChapter.get(), nullptr);
    // A real tap this time, which also proves that the row came back to a place where input
    // reaches it.
    tap(chapterPath(1));
    animate();
    ASSERT_EQ(p->mCurrentChapter.get(), chapter(1)) << "opened again by a tap";

    // The chapter's last stage is passed: the run moves to chapter 2, which opens by itself
    // once chapter 1 has closed, exactly once.
    info(2, 4);
    EXPECT_TRUE(p->Animing());
    // This one wait has to cover both the close of chapter 1 and the opening of chapter 2 that
    // follows from it.
    animate();
    EXPECT_EQ(p->mCurrentChapter.get(), chapter(2));
    EXPECT_FALSE(p->Animing());
    EXPECT_EQ(chapter(1)->ChapterStatus, ChapterType::Finish);
    EXPECT_TRUE(chapter(1)->gameObject()->findPath("Finished")->activeSelf());
    EXPECT_FALSE(chapter(1)->gameObject()->activeSelf());
    EXPECT_TRUE(chapter(2)->gameObject()->activeSelf());
    // Stage ids run on across chapters: chapter 1 ends with stage 3, and chapter 2 holds stage 4.
    ASSERT_NE(stage(2, 4), nullptr);
    EXPECT_TRUE(stage(2, 4)->gameObject()->findPath("Current")->activeSelf());
    EXPECT_FALSE(p->_chapterDrager->enabled()) << "the new open chapter holds the list still";
    // The follow-up stored for the end of the close must be gone once it has run. Left in place,
    // it could fire again after a later close.
    EXPECT_FALSE(static_cast<bool>(p->mAnimationCallback));
    info(2, 5);
    animate();
    EXPECT_EQ(p->mCurrentChapter.get(), chapter(2)) << "the same chapter stays open";
}

// The sweep's guard closes with the first request and opens with the server's record, so a double
// tap costs one sweep.
TEST_F(TowerPage, TheChapterSweepGoesOutOnceUntilItsRecord) {
    openHub();
    info(1, 3, 1);
    animate();
    ASSERT_TRUE(chapter(1)->gameObject()->findPath("BtnSweep")->activeSelf());
    tap(chapterPath(1) + "/BtnSweep");
    // Called directly, so that the guard itself has to stop the second request and not the state
    // of the button.
    chapter(1)->OnClickSweep();
    auto asked = sent(mt::ID_C2S_TOWER_SD_CHAPTER_REQ);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].as<mt::PBMsgTowerSDChapterReq>()->chapter_id(), 1);

    mt::PBMsgTowerSDChapterRes res;
    // The run stays in chapter 1, so the row under test remains the open one after the reply.
    res.mutable_self_info()->set_next_chapter_id(1);
    res.mutable_self_info()->set_next_stage_id(3);
    deliver(mt::ID_S2C_TOWER_SD_CHAPTER_RES, res);
    EXPECT_FALSE(chapter(1)->sweepGuard().pending());
    chapter(1)->OnClickSweep();
    // The list of sent requests grows over the whole test: one from before the record and one
    // after it make two.
    EXPECT_EQ(sent(mt::ID_C2S_TOWER_SD_CHAPTER_REQ).size(), 2u);
}

// The stage box reply opens the popup by itself, so neither the hub nor the page is needed here.
TEST_F(TowerPage, TheBoxPlaysOneOpeningEffectAtATime) {
    mt::PBMsgTowerStageBoxInfoRes res;
    res.set_stage_id(2);
    res.set_open_times(0);
    res.set_max_open_times(3);
    deliver(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES, res);
    auto* go = engine::GameObject::find(kTowerBoxPopup);
    ASSERT_NE(go, nullptr);
    auto* box = go->getComponent<features::challenges::ActiveTemplateTowerBoxPopup>();
    EXPECT_NE(go->findPath("_btnOK/TowerBoxButton(Clone)"), nullptr) << "the open button glows";
    // The effect does not exist yet; it is made by an opening, not with the popup.
    EXPECT_EQ(box->openEffect(), nullptr);
    engine::GameObject* parent = go->findPath("_effectParent");
    ASSERT_NE(parent, nullptr);
    // Two openings are needed, as a single one could not show effects piling up. Both stay below
    // the limit of 3.
    for (int opening = 1; opening <= 2; ++opening) {
        mt::PBMsgTowerOpenStageBoxRes opened;
        opened.mutable_drop_list()->add_props_list()->set_props_num(1);
        opened.set_open_times(opening);
        opened.set_max_open_times(3);
        deliver(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES, opened);
        ASSERT_NE(box->openEffect(), nullptr);
        // Exactly one child after the second opening as well, so the earlier effect must have left
        // the parent by then.
        EXPECT_EQ(parent->transform().childCount(), 1) << "opening " << opening;
    }
}

}  // namespace
}  // namespace challengetest

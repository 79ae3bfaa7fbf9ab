// The battle result screens: what the victory strip, titles, hero row, advice row and sweep
// entries hold; the team card's wraps; and the victory, defeat and sweep screens opened by a
// battle-end route, driven through hit testing on a driven clock and closed back to the screen
// that started the battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/resources.h"
#include "features/battle/result_install.h"

#include "app/player_data.h"
#include "features/battle/battle_sweep_result_popup.h"
#include "features/battle/battle_win_popup.h"
#include "features/battle/result_cards.h"
#include "features/battle/result_screens.h"
#include "core/msg_id.h"
#include "protocol/module_arena.pb.h"
#include "engine/input_script.h"
#include "engine/templates.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_widgets_install.h"
#include "ui/widgets/card_creater.h"
#include "core/back_key_manager.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "screen_fixture.h"

namespace viewtest {
namespace {

using features::battle::FightData;

module_props::PBPropsInfo props(int32_t type, int32_t id, int32_t num, int32_t infoId = 0) {
    module_props::PBPropsInfo p;
    p.set_props_type(type);
    p.set_props_id(id);
    p.set_props_num(num);
    p.set_props_info_id(infoId ? infoId : id);
    return p;
}

module_drop::PBDropList dropList(std::initializer_list<module_props::PBPropsInfo> records) {
    module_drop::PBDropList list;
    for (const auto& r : records) *list.add_props_list() = r;
    return list;
}

std::string describe(const std::vector<module_props::PBPropsInfo>& shown) {
    std::string out;
    for (const auto& p : shown)
        out += (out.empty() ? "" : " ") + std::to_string(p.props_type()) + ":" +
               std::to_string(p.props_id()) + "x" + std::to_string(p.props_num());
    return out;
}

// ---- the rules ----

TEST(ResultRules, TheWinStripLeadsWithSoulsSilverContributionAndOneGoldRecord) {
    const auto strip = features::battle::buildWinStrip(dropList({
        props(2, 20805, 3),   // an item
        props(1, 2, 100),     // silver
        props(1, 3, 5),       // gold
        props(1, 1, 70),      // role experience: never a cell
        props(1, 4, 6),       // bound gold
        props(1, 14, 40),     // heroine experience: never a cell
        props(0, 9, 9),       // nothing
        props(1, 26, 8),      // contribution
        props(1, 13, 50),     // reiki: dropped
        props(1, 16, 7),      // gold volume
        props(1, 12, 2),      // souls
        props(1, 39, 4),      // beads are listed as they come
        props(4, 300101, 1),  // a heroine
        props(1, 2, 20),      // silver again
    }));
    EXPECT_EQ(describe(strip.shown), "1:12x2 1:2x120 1:26x8 1:4x18 2:20805x3 1:39x4 4:300101x1");
    EXPECT_EQ(strip.roleExp, 70);
    EXPECT_EQ(strip.heroExp, 40);
    // Nothing but experience: nothing to show.
    EXPECT_TRUE(
        features::battle::buildWinStrip(dropList({props(1, 1, 5), props(1, 14, 5)})).shown.empty());
}

TEST(ResultRules, TitlesByStars) {
    struct Row {
        int32_t stars;
        bool on;
        const char* win;
        const char* winTip;
        const char* lose;
        const char* loseTip;
    };
    const Row rows[] = {
        {1, true, "txt_xiansheng", "BattleWinStar1", "txt_xibai", "BattleLoseStar1"},
        {2, true, "txt_shengli", "BattleWinStar2", "txt_shibai", "BattleLoseStar2"},
        {3, true, "txt_wansheng", "BattleWinStar3", "txt_wanbai", "BattleLoseStar3"},
        {-1, true, "txt_shengli", "", "txt_shibai", ""},
        {3, false, "txt_zhandoujieshu", "", "txt_wanbai", "BattleLoseStar3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.stars) + (r.on ? " on" : " off"));
        EXPECT_EQ(features::battle::winTitle(r.stars, r.on).sprite, r.win);
        EXPECT_EQ(features::battle::winTitle(r.stars, r.on).tipKey, r.winTip);
        EXPECT_EQ(features::battle::loseTitle(r.stars).sprite, r.lose);
        EXPECT_EQ(features::battle::loseTitle(r.stars).tipKey, r.loseTip);
    }
}

module_drop::PBDropHeroDetail detail(int32_t pos, int32_t oldExp, int32_t oldLvl, int32_t newExp,
                                     int32_t newLvl) {
    module_drop::PBDropHeroDetail d;
    d.set_team_pos(pos);
    d.set_old_exp(oldExp);
    d.set_old_lvl(oldLvl);
    d.set_new_exp(newExp);
    d.set_new_lvl(newLvl);
    return d;
}

// A curve of 100 experience per level up to level 9, the last row.
features::battle::HeroRowInput rowInput(int32_t teamSize, int32_t unlocked, int32_t level,
                                        int32_t show) {
    features::battle::HeroRowInput in;
    in.teamSize = teamSize;
    in.heroAt = [](int32_t index) -> std::optional<int32_t> { return 300100 + index; };
    in.unlockArmCount = unlocked;
    in.playerLevel = level;
    in.showLevel = show;
    in.unlockLevelByPos = [](int32_t index) { return 10 * index; };
    in.base = [](int32_t lvl, bool role) -> std::optional<int64_t> {
        if (lvl < 1 || lvl > 9) return std::nullopt;
        return (lvl - 1) * (role ? 1000 : 100);
    };
    return in;
}

TEST(ResultRules, TheHeroRowPlacesHeroinesThenSlotCodes) {
    module_drop::PBDropDetail d;
    *d.add_hero_detail() = detail(0, 0, 1, 500, 1);
    *d.add_hero_detail() = detail(1, 0, 1, 10, 1);
    *d.add_hero_detail() = detail(1, 150, 2, 230, 3);  // the last detail of a slot wins
    // Two heroines at level 15, three slots unlocked, the show level 20.
    const auto row = features::battle::planHeroRow(d, rowInput(2, 3, 15, 20));
    ASSERT_EQ(row.size(), 6u);
    const int32_t codes[] = {300100, 300101, -1, -3, -3, -3};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(row[i].heroId, codes[i]) << i;
        EXPECT_FLOAT_EQ(row[i].x, features::battle::kHeroRowX[i]) << i;
    }
    EXPECT_TRUE(row[0].firstPlaced);
    EXPECT_FALSE(row[1].firstPlaced);
    EXPECT_EQ(row[1].level, 3);
    EXPECT_EQ(row[1].bar->wraps, 1);
    EXPECT_FLOAT_EQ(row[1].bar->startVal, 50);   // 150 - base(2) = 150 - 100
    EXPECT_FLOAT_EQ(row[1].bar->endVal, 30);     // 230 - base(3)
    EXPECT_FLOAT_EQ(row[0].bar->startTotal, 1000);  // team index 0 reads the role column
    EXPECT_EQ(row[3].unlockLevel, 30);
    // At the show level the open slot is -2; a heroine without a detail is skipped and the
    // next card takes her place.
    module_drop::PBDropDetail onlySecond;
    *onlySecond.add_hero_detail() = detail(1, 0, 1, 0, 1);
    const auto open = features::battle::planHeroRow(onlySecond, rowInput(2, 3, 20, 20));
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open[0].heroId, 300101);
    EXPECT_FLOAT_EQ(open[0].x, -230);
    EXPECT_EQ(open[1].heroId, features::battle::slot::kOpenEmpty);
}

TEST(ResultRules, AtTheLastLevelTheBarStaysFull) {
    const auto plan =
        features::battle::expBarPlan(detail(1, 700, 8, 820, 9), false, rowInput(2, 3, 9, 1));
    EXPECT_EQ(plan.wraps, 0);
    EXPECT_FLOAT_EQ(plan.startVal, plan.startTotal);
    EXPECT_FLOAT_EQ(plan.endVal, plan.endTotal);
}

TEST(ResultRules, AdviceRowAndJumps) {
    EXPECT_EQ(features::battle::adviceRow(1), (std::vector<float>{0}));
    EXPECT_EQ(features::battle::adviceRow(2), (std::vector<float>{-70, 70}));
    const int32_t jumps[] = {0, 1, 2, 3, 3, 2, 3, 10, 0};
    for (int32_t kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(features::battle::adviceJump(kind), jumps[kind]) << kind;
}

TEST(ResultRules, SweepEntriesCountCellsSumsAndHeights) {
    module_battle::PBBattleDrop drop;
    *drop.mutable_drop_list() = dropList({props(1, 1, 120), props(1, 14, 100), props(1, 2, 30),
                                          props(2, 1, 1, 101), props(2, 2, 1, 102), props(2, 3, 1, 103),
                                          props(2, 4, 1, 104), props(2, 5, 1, 105), props(2, 6, 1, 106),
                                          props(1, 39, 2)});
    const auto entry = features::battle::buildSweepEntry(drop.drop_list());
    EXPECT_EQ(entry.cells.size(), 7u);
    EXPECT_EQ(entry.silver, 30);
    EXPECT_FALSE(entry.expAgrees);  // 120 against 100: the label keeps its text
    EXPECT_EQ(features::battle::sweepEntryHeight(drop), 206 + 96);
    EXPECT_EQ(features::battle::sweepEntryHeight(module_battle::PBBattleDrop{}), 206);
}

// ---- the screens ----

class ResultScreens : public ScreenTest {
protected:
    ResultScreens() {
        features::battle::resetResultServices();
        features::heroes::registerHeroesComponents();
        features::heroes::installHeroCardServices();  // the team cards come from the hero card
                                                      // maker
        // A battle scene is there, so that the hand-over ends the battle.
        struct BattleScenePresent : app::BattlePresenter {
            bool battleRootPresent() override { return true; }
        };
        app::installBattlePresenter(std::make_shared<BattleScenePresent>());
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::FIGHT_END, &handOver);
        features::battle::resultServices().sendTrigger =
            [this](const std::string& t, const core::BundlePtr&) { triggers.push_back(t); };
        // The routes as a feature installs them: victory or defeat by the outcome.
        FightData::Instance().setEndRoute(FightData::Normal, [this](const FightData::EndContext& c) {
            if (c.isWin) {
                features::battle::showVictory(c, winDrop);
            } else {
                features::battle::showDefeat(c);
            }
        });
    }
    // Everything back before the routes' captured members go.
    ~ResultScreens() override { engine::resetAllServices(); }

    struct HandOver : core::IMsgHandler {
        void HandleMessage(int32_t, const core::BundlePtr& bundle) override {
            bundles.push_back(bundle);
            app::EndFight(bundle);
        }
        std::vector<core::BundlePtr> bundles;
    } handOver;

    // The start screen is up and the battle runs: the screen is hidden until the end.
    void startBattle(int32_t type = FightData::Normal) {
        ui::PanelManager::Instance().ChangePanel("panels/StartScreen");
        frames(2);
        ui::PanelManager::Instance().PanelVisible(false);
        FightData::Instance().SetFightData(core::Bundle::create(), 10101, type, false);
    }
    bool startScreenShown() {
        engine::GameObject* go = findPath("UIRoot/ContentCanvas/StartScreen(Clone)");
        return go && go->activeInHierarchy();
    }
    int fightEnds() const { return static_cast<int>(handOver.bundles.size()); }
    // A result screen closes a fraction of a second after its last tap, through a timed action
    // of the panel manager that no busy probe sees: the wait is for the screen gone.
    bool goneSoon(const char* path) {
        for (int i = 0; i < 30 && findPath(path); ++i) frames(1);
        return findPath(path) == nullptr;
    }

    std::shared_ptr<const module_battle::PBMsgPassBattleDrop> winDrop;
    std::vector<std::string> triggers;
};

constexpr const char* kWin = "UIRoot/PopupCanvas/BattleWinPopup(Clone)";
constexpr const char* kLose = "UIRoot/PopupCanvas/BattleLosePopup(Clone)";
constexpr const char* kSweep = "UIRoot/PopupCanvas/BattleSweepResultPopup(Clone)";

TEST_F(ResultScreens, AWonBattleShowsStarsStripAndTeamAndATapClosesItBackToTheStartScreen) {
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    drop->set_battle_id(10101);
    *drop->mutable_battle_drop()->mutable_drop_list() =
        dropList({props(1, 1, 70), props(1, 2, 100), props(2, 20805, 3), props(1, 14, 40)});
    *drop->mutable_battle_drop()->mutable_drop_detail()->add_hero_detail() = detail(0, 0, 1, 50, 1);
    winDrop = drop;
    module_hero::PBHeroTeamList team;
    auto* member = team.add_hero_team();
    member->set_team_pos(0);
    member->set_pack_pos(2);
    app::PlayerData& player = app::PlayerData::Instance();
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team);
    player.heroPackage[2].set_pack_pos(2);
    player.heroPackage[2].mutable_base_info()->set_hero_id(300205);
    player.level = 11;

    startBattle();
    EXPECT_FALSE(startScreenShown());
    FightData::Instance().FightEnd(true, nullptr, 1, 0);  // one heroine fell: two stars
    frames(1);
    ASSERT_NE(findPath(kWin), nullptr);
    auto* screen = findPath(kWin)->getComponent<features::battle::BattleWinPopup>();
    auto* title = findPath(std::string(kWin) + "/Offset/Title")->getComponent<gui::UISprite>();
    EXPECT_EQ(title->spriteName(), "txt_shengli");
    // The stars come one by one at 0.4 s and 0.7 s; the strip fills at 2.2 s.
    frames(12);  // 0.43 s
    EXPECT_EQ(screen->shownStars(), 1);
    frames(12);
    EXPECT_EQ(screen->shownStars(), 2);
    EXPECT_FALSE(active(std::string(kWin) + "/Offset/Stars/Star3"));
    EXPECT_FALSE(active(std::string(kWin) + "/SubPanel/Drops/Drop0"));
    EXPECT_FALSE(active(std::string(kWin) + "/SubPanel/Drops/DropTpl")) << "no empty cell before the strip";
    frames(50);
    EXPECT_FALSE(active(std::string(kWin) + "/SubPanel/Drops/DropTpl"));
    EXPECT_EQ(screen->endAni(), 2);
    EXPECT_EQ(describe(screen->strip()), "1:2x100 2:20805x3");
    EXPECT_TRUE(active(std::string(kWin) + "/SubPanel/Drops/Drop0"));
    EXPECT_TRUE(active(std::string(kWin) + "/SubPanel/Drops/Drop1"));
    EXPECT_TRUE(active(std::string(kWin) + "/buttonEnterAgain"));  // level 11: both buttons
    // The team row: the heroine, then the open and locked slots.
    auto* hero = findPath(std::string(kWin) + "/SubPanel/Heroes/Hero0")
                     ->getComponent<features::battle::BattleWinHeroItem>();
    EXPECT_EQ(hero->slotCode(), 300205);
    EXPECT_EQ(hero->heroId(), 300205);  // a card was made for her
    EXPECT_NE(hero->gameObject()->getComponentInChildren<ui::CardBase>(), nullptr);
    EXPECT_NE(findPath(std::string(kWin) + "/SubPanel/Heroes/Hero5"), nullptr);

    run(std::string("tap ") + kWin + "/buttonOK\nwaitidle UIRoot\n");
    ASSERT_EQ(fightEnds(), 1);
    EXPECT_TRUE(handOver.bundles[0]->getValue<bool>("win"));
    EXPECT_EQ(handOver.bundles[0]->getValue<int>("jump"), 0);
    EXPECT_TRUE(goneSoon(kWin));
    EXPECT_TRUE(startScreenShown());
    EXPECT_EQ(triggers.front(), "COMPLETE_BATTLE");
    EXPECT_EQ(triggers.back(), "hero_soul_drop");
}

// A drop of experience only shows the no-drops marker and no cell at all: the cell template
// stays hidden from the opening on, whether the strip fills or not.
TEST_F(ResultScreens, AWinWithoutShownDropsShowsTheMarkerAndNoEmptyCell) {
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    drop->set_battle_id(10101);
    *drop->mutable_battle_drop()->mutable_drop_list() = dropList({props(1, 1, 70), props(1, 14, 40)});
    winDrop = drop;
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    frames(1);
    ASSERT_NE(findPath(kWin), nullptr);
    for (int step = 0; step < 4; ++step) {
        EXPECT_FALSE(active(std::string(kWin) + "/SubPanel/Drops/DropTpl")) << "step " << step;
        frames(25);
    }
    EXPECT_TRUE(active(std::string(kWin) + "/SubPanel/NoDrops"));
    EXPECT_EQ(findPath(std::string(kWin) + "/SubPanel/Drops/Drop0"), nullptr);
}

// The result sounds reach the audio player through the install the executable runs: the
// victory sound when the screen opens, a star's sound as each star shows, the defeat sound.
TEST_F(ResultScreens, TheResultSoundsPlayOnTheAudioPlayer) {
    features::battle::resetResultServices();
    features::battle::installResultServices();
    for (const char* name : {"audio/sound/zd_shengli", "audio/sound/zd_pingjia",
                             "audio/sound/zd_lose"})
        engine::Resources::registerAsset(name, std::make_shared<engine::AudioClip>(name, 1.0));
    auto sounds = [] {
        std::vector<std::string> paths;
        for (const engine::AudioPlayRecord& r : engine::AudioSource::played())
            if (r.oneShot) paths.push_back(r.path);
        return paths;
    };
    engine::AudioSource::clearPlayed();
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    frames(40);
    ASSERT_NE(findPath(kWin), nullptr);
    std::vector<std::string> played = sounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "audio/sound/zd_shengli");
    EXPECT_EQ(std::count(played.begin(), played.end(), "audio/sound/zd_pingjia"), 3);
    run(std::string("tap ") + kWin + "/buttonOK\nwaitidle UIRoot\n");

    engine::AudioSource::clearPlayed();
    startBattle();
    FightData::Instance().FightEnd(false, nullptr, 0, 0);
    frames(2);
    ASSERT_NE(findPath(kLose), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"audio/sound/zd_lose"});
}

TEST_F(ResultScreens, MaskTapsFinishTheOpeningThenWaitThenCloseOnce) {
    winDrop = nullptr;  // no drop reply: title, stars and role bar only
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    frames(1);
    auto* screen = findPath(kWin)->getComponent<features::battle::BattleWinPopup>();
    run(std::string("tap ") + kWin + "/mask\n");
    EXPECT_EQ(screen->endAni(), 1);
    EXPECT_EQ(screen->shownStars(), 3);  // everything finished at once
    // Within the 1.5 s the game holds the mask: nothing.
    run(std::string("tap ") + kWin + "/mask\nwait 0.3s\n");
    EXPECT_EQ(fightEnds(), 0);
    run(std::string("waitidle UIRoot\ntap ") + kWin + "/mask\nwaitidle UIRoot\n");
    EXPECT_EQ(fightEnds(), 1);
    EXPECT_TRUE(goneSoon(kWin));
    EXPECT_TRUE(startScreenShown());
}

TEST_F(ResultScreens, WithALevelUpTheMaskWaitsAndTheLevelUpScreenMustCloseFirst) {
    winDrop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    features::battle::resultServices().checkLevelUp = [](int32_t, int32_t) { return true; };
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    frames(2);
    auto* screen = findPath(kWin)->getComponent<features::battle::BattleWinPopup>();
    EXPECT_FALSE(active(std::string(kWin) + "/buttonOK"));
    EXPECT_FALSE(active(std::string(kWin) + "/buttonEnterAgain"));
    // Before the game's 1.5 s have passed the mask takes no tap: the wait stays inside them.
    run(std::string("tap ") + kWin + "/mask\nwait 0.1s\n");
    EXPECT_EQ(screen->endAni(), 0);
    run("waitidle UIRoot\n");
    EXPECT_EQ(screen->endAni(), 2);
    // The tap starts the level-up wait, looked at inside its 1.5 s of the game's time.
    run(std::string("tap ") + kWin + "/mask\nwait 0.1s\n");
    EXPECT_EQ(screen->hasWaitLevelUp(), 1);
    EXPECT_EQ(fightEnds(), 0);
    core::MsgManager::Instance().SendMsg(core::MsgID::CLOSE_LEVEL_UP_PANEL);
    run("waitidle UIRoot\n");
    EXPECT_EQ(screen->hasWaitLevelUp(), 2);
    run(std::string("tap ") + kWin + "/mask\nwaitidle UIRoot\n");
    EXPECT_EQ(fightEnds(), 1);
    EXPECT_TRUE(startScreenShown());
}

TEST_F(ResultScreens, TheBackKeyAndTheAutomaticCloseEndTheBattleOnce) {
    winDrop = nullptr;
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    frames(2);
    core::MsgManager::Instance().SendMsg(core::MsgID::AUTO_CLOSE_WINPOPUP);
    findPath(kWin)->getComponent<features::battle::BattleWinPopup>()->onBackKey();
    frames(20);
    EXPECT_EQ(fightEnds(), 1);
    EXPECT_EQ(findPath(kWin), nullptr);
}

TEST_F(ResultScreens, TheEnterAgainButtonSendsOneRequestUntilAServerError) {
    winDrop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    app::PlayerData::Instance().level = 30;
    std::vector<int32_t> requests;
    features::battle::resultServices().enterBattle = [&requests](int32_t id) {
        requests.push_back(id);
    };
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    run(std::string("waitfor ") + kWin + "/buttonEnterAgain 5\ntap " + kWin +
        "/buttonEnterAgain\nwaitidle UIRoot\ntap " + kWin + "/buttonEnterAgain\nwaitidle UIRoot\n");
    EXPECT_EQ(requests.size(), 1u);
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    run(std::string("tap ") + kWin + "/buttonEnterAgain\nwaitidle UIRoot\n");
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ResultScreens, ALostBattleShowsTheAdviceAndPostsFightEndOnce) {
    features::battle::resultServices().advices = [] { return std::vector<int32_t>{5, 7}; };
    startBattle(FightData::Military);
    FightData::Instance().setEndRoute(FightData::Military, [](const FightData::EndContext& c) {
        features::battle::showDefeat(c);
    });
    FightData::Instance().FightEnd(false, nullptr, 0, 0);  // no enemy fell: three stars
    frames(2);
    ASSERT_NE(findPath(kLose), nullptr);
    EXPECT_EQ(findPath(std::string(kLose) + "/Offset/Title")->getComponent<gui::UISprite>()->spriteName(),
              "txt_wanbai");
    const std::string evo = std::string(kLose) + "/Offset/buttonAdviceToHeroEvo";
    const std::string gem = std::string(kLose) + "/Offset/buttonAdviceToGemInlay";
    EXPECT_TRUE(active(evo));
    EXPECT_TRUE(active(gem));
    EXPECT_FALSE(active(std::string(kLose) + "/Offset/buttonAdviceToChouka"));
    EXPECT_FLOAT_EQ(findPath(evo)->transform().localPosition().x, -70);
    EXPECT_FLOAT_EQ(findPath(gem)->transform().localPosition().x, 70);
    // Two taps in the closing delay: one FIGHT_END, and the military exam's jump wins. The
    // second tap comes inside the delay the game times.
    run("tap " + gem + "\nwait 0.05s\ntap " + std::string(kLose) + "/mask\nwaitidle UIRoot\n");
    ASSERT_EQ(fightEnds(), 1);
    EXPECT_FALSE(handOver.bundles[0]->getValue<bool>("win"));
    EXPECT_EQ(handOver.bundles[0]->getValue<int>("jump"), 6);
    EXPECT_TRUE(goneSoon(kLose));
    frames(5);
    EXPECT_EQ(fightEnds(), 1);  // the destruction posts nothing more
}

TEST_F(ResultScreens, ADefeatScreenDestroyedBeforeAnyActionStillEndsTheBattle) {
    startBattle();
    FightData::Instance().FightEnd(false, nullptr, 0, 2);
    frames(2);
    ASSERT_NE(findPath(kLose), nullptr);
    EXPECT_EQ(findPath(std::string(kLose) + "/Offset/Title")->getComponent<gui::UISprite>()->spriteName(),
              "txt_shibai");
    EXPECT_TRUE(active(std::string(kLose) + "/Offset/buttonAdviceToChouka"));  // the default advice
    ui::PanelManager::Instance().ClosePopup(findPath(kLose));
    frames(3);
    ASSERT_EQ(fightEnds(), 1);
    EXPECT_EQ(handOver.bundles[0], nullptr);
    EXPECT_TRUE(startScreenShown());
}

TEST_F(ResultScreens, AnArenaLossShowsItsConsolationDropAndAVoiceReplacesTheDefeatSound) {
    std::vector<std::string> sounds;
    features::battle::resultServices().playSound = [&sounds](const std::string& s) {
        sounds.push_back(s);
    };
    auto res = std::make_shared<module_arena::PBMsgArenaFightRes>();
    auto* item = res->mutable_fight_drop()->add_arena_drop()->mutable_drop()->add_props_list();
    *item = props(2, 20805, 5);
    auto extra = core::Bundle::create();
    extra->setValue("res", std::shared_ptr<const module_arena::PBMsgArenaFightRes>(res));
    extra->setValue("AudioId", 7);
    startBattle(FightData::Arena);
    features::battle::showDefeat(FightData::EndContext{}, extra);
    frames(2);
    EXPECT_TRUE(active(std::string(kLose) + "/Offset/Drop"));
    EXPECT_EQ(sounds, (std::vector<std::string>{"voice/7"}));
    run(std::string("tap ") + kLose + "/mask\nwaitidle UIRoot\n");
    // A palace loss with "AudioId" -1 plays the defeat sound; without a bundle too.
    for (bool withBundle : {true, false}) {
        sounds.clear();
        auto palace = core::Bundle::create();
        palace->setValue("AudioId", -1);
        features::battle::showDefeat(FightData::EndContext{}, withBundle ? palace : nullptr);
        frames(2);
        EXPECT_EQ(sounds, (std::vector<std::string>{"audio/sound/zd_lose"})) << withBundle;
        EXPECT_FALSE(active(std::string(kLose) + "/Offset/Drop"));
        run(std::string("tap ") + kLose + "/mask\nwaitidle UIRoot\n");
    }
    EXPECT_EQ(fightEnds(), 3);
}

std::shared_ptr<module_battle::PBBattleDrop> sweptFight(std::initializer_list<module_props::PBPropsInfo> r,
                                                        bool withDetail = false) {
    auto drop = std::make_shared<module_battle::PBBattleDrop>();
    *drop->mutable_drop_list() = dropList(r);
    if (withDetail) *drop->mutable_drop_detail()->add_hero_detail() = detail(0, 0, 1, 10, 1);
    return drop;
}

TEST_F(ResultScreens, SweepEntriesAppearOneAfterAnotherAndTwoTapsClose) {
    std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops{
        sweptFight({props(1, 1, 10), props(1, 14, 10), props(2, 101, 1), props(2, 102, 1)}),
        sweptFight({props(1, 1, 10), props(1, 14, 10)}),  // nothing dropped
        sweptFight({props(2, 103, 1)}, true)};
    features::battle::showSweepResult(drops, 5);
    frames(2);
    auto* screen = findPath(kSweep)->getComponent<features::battle::BattleSweepResultPopup>();
    EXPECT_EQ(screen->shownEntries(), 0);
    EXPECT_EQ(screen->playerAddExp, 20);
    EXPECT_EQ(screen->heroAddExp, 20);
    EXPECT_TRUE(active(std::string(kSweep) + "/Center/Heroes"));  // the last fight has details
    frames(8);  // 0.27 s: the first entry
    EXPECT_EQ(screen->shownEntries(), 1);
    EXPECT_FALSE(screen->draggable());
    EXPECT_TRUE(active(std::string(kSweep) + "/Center/List/Entry1/Drops/Cell1"));
    EXPECT_FALSE(active(std::string(kSweep) + "/Center/List/Entry1/Tip"));
    // One tap: the entries made from now on show almost at once.
    run(std::string("tap ") + kSweep + "/Center/TopCollider\nwaitidle UIRoot\n");
    EXPECT_EQ(screen->shownEntries(), 3);
    EXPECT_EQ(screen->queuedEntries(), 0);
    EXPECT_TRUE(screen->draggable());
    EXPECT_TRUE(active(std::string(kSweep) + "/Center/List/Entry2/Tip"));  // the empty fight
    run(std::string("tap ") + kSweep + "/Center/BottomCollider\nwaitidle UIRoot\n");
    EXPECT_TRUE(goneSoon(kSweep));
    EXPECT_EQ(fightEnds(), 0);  // a sweep involves no battle
}

TEST_F(ResultScreens, ASweepWithoutRoundsShowsAnEmptyResultAndCloses) {
    features::battle::showSweepResult({});
    frames(2);
    auto* screen = findPath(kSweep)->getComponent<features::battle::BattleSweepResultPopup>();
    EXPECT_EQ(screen->shownEntries(), 0);
    EXPECT_TRUE(active(std::string(kSweep) + "/Center/Empty"));
    EXPECT_FALSE(active(std::string(kSweep) + "/Center/Heroes"));
    run(std::string("tap ") + kSweep + "/Center/Close\nwaitidle UIRoot\n");
    EXPECT_TRUE(goneSoon(kSweep));
}

TEST_F(ResultScreens, AScreenWithoutItsTemplatePartsStillCloses) {
    // A template that lost its pictures, cells and cards: the way out still works.
    engine::Templates::registerTemplate(
        "panels/BattleWinPopup",
        nlohmann::json{{"name", "BattleWinPopup"},
                       {"components", nlohmann::json::array({{{"type", "UIPanel"}}, {{"type", "BattleWinPopup"}}})},
                       {"children", nlohmann::json::array({nlohmann::json{
                                        {"name", "mask"},
                                        {"components", nlohmann::json::array(
                                                           {{{"type", "UISprite"}, {"width", 640}, {"height", 960}},
                                                            {{"type", "BoxCollider"}, {"size", {640, 960, 0}}}})}}})}});
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    *drop->mutable_battle_drop()->mutable_drop_list() = dropList({props(2, 20805, 1)});
    *drop->mutable_battle_drop()->mutable_drop_detail()->add_hero_detail() = detail(0, 0, 1, 50, 1);
    winDrop = drop;
    startBattle();
    FightData::Instance().FightEnd(true, nullptr, 0, 0);
    run(std::string("waitidle UIRoot\ntap ") + kWin + "/mask\nwaitidle UIRoot\n");
    EXPECT_EQ(fightEnds(), 1);
    EXPECT_TRUE(goneSoon(kWin));
}

// The title sprite of the shipped template follows the stars, and a battle without stars
// (an activity, a boss, the tower) shows the wider end-of-battle title.
TEST_F(ResultScreens, TheVictoryTitleFollowsTheStars) {
    struct Row {
        int32_t dead;
        const char* sprite;
    };
    for (const Row& r : {Row{0, "txt_wansheng"}, Row{1, "txt_shengli"}, Row{4, "txt_xiansheng"}}) {
        SCOPED_TRACE(r.dead);
        startBattle();
        FightData::Instance().FightEnd(true, nullptr, r.dead, 0);
        frames(1);
        ASSERT_NE(findPath(kWin), nullptr);
        auto* title = findPath(std::string(kWin) + "/Offset/Title")->getComponent<gui::UISprite>();
        EXPECT_EQ(title->spriteName(), r.sprite);
        ui::PanelManager::Instance().ClosePopup(features::battle::kWinPopup);
        frames(1);
    }
    auto extra = core::Bundle::create();
    extra->setValue("ActiveBattleId", 31);
    features::battle::showVictory(FightData::EndContext{}, nullptr, extra);
    frames(1);
    auto* title = findPath(std::string(kWin) + "/Offset/Title")->getComponent<gui::UISprite>();
    EXPECT_EQ(title->spriteName(), "txt_zhandoujieshu");
    EXPECT_EQ(title->width(), features::battle::kTitleEndWidth);
}

TEST_F(ResultScreens, EveryWrapOfATeamCardSetsItsLevelUpTag) {
    engine::GameObject* go = engine::GameObject::create("Card");
    auto* item = go->addComponent<features::battle::BattleWinHeroItem>();
    item->setHeroId(features::battle::slot::kLocked);
    EXPECT_EQ(item->heroId(), -1);  // no card for a slot code
    item->setExpBar(50, 100);
    item->scrollExpBar(30, 100, 2, 1.45);
    frames(30);
    EXPECT_FALSE(item->levelUp());
    EXPECT_FLOAT_EQ(item->expFill(), 0.5f);
    frames(60);
    EXPECT_TRUE(item->levelUp());
    frames(30);
    EXPECT_FLOAT_EQ(item->expFill(), 0.3f);
    // Without wraps the tag never shows.
    auto* other =
        engine::GameObject::create("Other")->addComponent<features::battle::BattleWinHeroItem>();
    other->setExpBar(10, 100);
    other->scrollExpBar(90, 100, 0, 0);
    frames(90);
    EXPECT_FALSE(other->levelUp());
    EXPECT_FLOAT_EQ(other->expFill(), 0.9f);
}

}  // namespace
}  // namespace viewtest

// The battle hand-over against a fake presenter and the real masks and panel manager: the start
// and end sequences with the masks held and lifted, a start without a record and an end without a
// battle scene lifting the banner block again, the follow-up routes, the palace music, the map
// scenes, and the inert presenter that completes a battle start without a battle scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/battle_hand_over.h"
#include "app_fixture.h"
#include "assets/audio_manager.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "engine/audio/audio_clip.h"

namespace apptest {
namespace {

// What the battle presentation is asked, one line a call.
class FakePresenter : public app::BattlePresenter {
public:
    // The fake writes into the fixture's own vector, so presenter calls and the service hooks'
    // entries share one list in the order they happened.
    explicit FakePresenter(std::vector<std::string>& calls) : m_calls(calls) {}
    bool battleRootPresent() override { return rootPresent; }
    // The root is marked present before loaded() runs, so a continuation that asks
    // battleRootPresent() already sees the new scene. The callback runs inside the call, with no
    // frame in between.
    void changeScene(const std::string& scene, Done loaded) override {
        m_calls.push_back("scene " + scene);
        if (sceneBringsRoot) rootPresent = true;
        loaded();
    }
    void setFightData(const core::BundlePtr&, int battleId, int type, bool) override {
        m_calls.push_back("fight data " + std::to_string(battleId) + " type " +
                          std::to_string(type));
    }
    int battleType() override { return type; }
    // The same id is given whatever the report holds; the start test expects the scene map_ykg_01
    // to follow from it.
    int reportMapId(const core::BundlePtr&) override { return 13; }
    void initFightData(const core::BundlePtr&, Done done) override {
        m_calls.push_back("init");
        done();
    }
    void clearFight() override { m_calls.push_back("clear"); }
    void deactivateBattleRoot() override { m_calls.push_back("deactivate"); }

    // True stands for a battle scene that is already up. Neither clearFight() nor
    // deactivateBattleRoot() resets it, so a test that sets it keeps it set to its end.
    bool rootPresent = false;
    // With this set, any changeScene() call makes the root present, as loading a real battle map
    // would; a start then finds its battle.
    bool sceneBringsRoot = false;
    int type = app::fight_type::Normal;

private:
    std::vector<std::string>& m_calls;
};

// Popup paths that get a bare template in the fixture, so that opening one needs only its path and
// no shipped layout.
constexpr const char* kScreens[] = {"panels/FightUIPopup", "panels/GateInfoPopup",
                                    "panels/GateMapPopup", "panels/HeroTeamPopup"};

class BattleHandOverTest : public AppTest {
protected:
    BattleHandOverTest() {
        // The component types are registered and the resource root is set before the UI root is
        // instantiated, because that template is read from the root and built from those types.
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        // The shipped UI root: its mask layer is the one the hand-over covers the screen with.
        EXPECT_NE(engine::Templates::instantiate("panels/UIRoot", nullptr), nullptr);
        // The panel manager gets its time from this hook, once in each frame's update phase, so
        // its timed work moves on only while a test runs frames.
        m_subs += world.subscribeFrameHook(engine::FramePhase::Update, "hand-over test", [this] {
            ui::PanelManager::Instance().Update(world.time().deltaTime());
        });
        for (const char* path : kScreens) {
            engine::Templates::registerTemplate(
                path,
                nlohmann::json{{"name", path},
                               {"components", nlohmann::json::array({{{"type", "UIPanel"}},
                                                                     {{"type", "PanelBase"}}})}});
        }
        presenter = std::make_shared<FakePresenter>(calls);
        app::installBattlePresenter(presenter);
        app::battleServices().setSkipVisible = [this](bool shown) {
            calls.push_back(shown ? "skip shown" : "skip hidden");
        };
        app::battleServices().setBaseUiState = [this](bool shown) {
            calls.push_back(shown ? "hud shown" : "hud hidden");
        };
        app::battleServices().shopGetInfo = [this](int type, int page) {
            calls.push_back("shop " + std::to_string(type) + " " + std::to_string(page));
        };
        // The banner lanes, as the chat feature installs them.
        ui::BroadcastLaneHooks lanes;
        // The flag means "enable the lane": false is recorded as "block" and true as "unblock". A
        // start is therefore expected to record "block fight" first.
        lanes.holdSystemLane = [this](const std::string& key, bool enable) {
            calls.push_back(std::string(enable ? "unblock " : "block ") + key);
        };
        ui::PanelManager::setBroadcastLanes(std::move(lanes));
        // Two frames let the new UI root start; whatever that recorded is then dropped, so each
        // test's list begins empty.
        world.runFrames(2, 1.0 / 30);
        calls.clear();
    }

    static core::BundlePtr startBundle() {
        core::BundlePtr bundle = core::Bundle::create();
        // The start only needs a report to be there, and the fake ignores its content, so a plain
        // string will do. The bundle names no fight type, and the tests expect type 1 from it.
        bundle->setValue("report", std::string("provider"));
        bundle->setValue("battle_id", 10101);
        return bundle;
    }
    // 45 frames of 1/30 s are 1.5 s of game time, enough for the mask fades and the steps chained
    // behind them to finish.
    void settle() { world.runFrames(45, 1.0 / 30); }
    // Masks are held by key, so one forgotten key keeps the screen covered; both key sets must be
    // empty.
    static bool masksLifted() {
        return ui::GameMasks::GetCloseKeys().empty() && ui::GameMasks::GetLoadKeys().empty();
    }
    static std::string topPopup() { return ui::PanelManager::Instance().mCurPopupPath(); }

    engine::Subscriptions m_subs;
    // Declared before presenter, so it is built first and destroyed after the fixture's own
    // pointer to the fake, which refers to it.
    std::vector<std::string> calls;
    std::shared_ptr<FakePresenter> presenter;
};

TEST_F(BattleHandOverTest, StartCoversTheScreenLoadsTheMapAndLiftsTheMaskOnceTheBattlePlays) {
    presenter->sceneBringsRoot = true;
    app::StartFight(startBundle());
    // The cover comes up first: nothing of the battle happens before it is up.
    EXPECT_EQ(calls, (std::vector<std::string>{"block fight", "fight data 10101 type 1"}));
    // No frame has run yet, so the key of the screen mask must already be held when StartFight
    // returns.
    const auto closeKeys = ui::GameMasks::GetCloseKeys();
    EXPECT_NE(std::find(closeKeys.begin(), closeKeys.end(), "init_battle"), closeKeys.end());
    settle();
    // The HUD is hidden and the map loaded only behind the finished cover, and the fight data is
    // initialised last, when the scene is there.
    EXPECT_EQ(calls, (std::vector<std::string>{"block fight", "fight data 10101 type 1",
                                               "hud hidden", "scene map_ykg_01", "init"}));
    EXPECT_EQ(topPopup(), "panels/FightUIPopup");
    EXPECT_TRUE(masksLifted()) << "the loading cover and the screen mask are released";
}

TEST_F(BattleHandOverTest, StartOverALeftoverBattleClearsItAndItsMasksFirst) {
    presenter->rootPresent = true;
    // These two keys imitate an end sequence that was cut short while its loading cover and screen
    // mask were still up.
    ui::GameMasks::ShowLoading("end_battle");
    ui::GameMasks::CloseScreen("end_battle", {0, 0, 0, 1}, 0);
    app::StartFight(startBundle());
    // The check must stop the test here: with fewer than four calls, begin() + 4 below would run
    // past the end of the list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"block fight", "clear", "scene empty_scene",
                                        "fight data 10101 type 1"}));
    // No frame has run since StartFight, so the old key has to go within the call itself. The new
    // start may hold keys of its own, which is why only "end_battle" is looked for.
    const auto loading = ui::GameMasks::GetLoadKeys();
    EXPECT_EQ(std::find(loading.begin(), loading.end(), "end_battle"), loading.end())
        << "the leftover battle's loading cover is lifted";
    settle();
    EXPECT_TRUE(masksLifted());
}

TEST_F(BattleHandOverTest, StartWithoutARecordLiftsTheBannerBlock) {
    core::BundlePtr noReport = core::Bundle::create();
    // The lane is blocked before the bundle is examined, so each refusal has to undo the block
    // itself. The two starts give two block and unblock pairs; a lone "block fight" would leave
    // the banners held.
    app::StartFight(noReport);
    app::StartFight(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"block fight", "unblock fight", "block fight",
                                               "unblock fight"}));
    EXPECT_TRUE(log.contains("report is null, please check it!!!"));
    EXPECT_TRUE(log.contains("fight bundle is null, please check it!!!"));
    EXPECT_TRUE(masksLifted());
}

TEST_F(BattleHandOverTest, EndWithoutABattleSceneLiftsTheBannerBlock) {
    // rootPresent is still false here, so the end stops early; it must hide the skip button and
    // free the lane all the same.
    app::EndFight(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"skip hidden", "unblock fight"}));
    EXPECT_TRUE(log.contains("Fight Scene Is Allready Clear!!!"));
}

TEST_F(BattleHandOverTest, PalaceEndWithoutJumpPlaysThePalaceMusic) {
    presenter->rootPresent = true;
    presenter->type = app::fight_type::PalaceFight;
    // The clip is registered under the path that CurrentMusic() is expected to report.
    engine::Resources::registerAsset("audio/music/hougong",
                                     std::make_shared<engine::AudioClip>("hougong", 30.0));
    ASSERT_NE(assets::AudioManager::Init(engine::Vec3::zero()), nullptr);
    // The empty bundle has no "jump" entry, so no follow-up screen is asked for.
    app::EndFight(core::Bundle::create());
    settle();
    // The old battle is cleared and its root switched off before the scene changes, and the banner
    // lane is freed last, when the change is over.
    EXPECT_EQ(calls, (std::vector<std::string>{"skip hidden", "clear", "deactivate",
                                               "scene empty_scene", "unblock fight"}));
    assets::AudioManager* audio = assets::AudioManager::existing();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->CurrentMusic(), "audio/music/hougong");
    EXPECT_TRUE(masksLifted());
}

TEST_F(BattleHandOverTest, EndRoutesToTheFollowUpScreen) {
    struct Case {
        app::BattleFinishJumpTo jump;
        // The exact list expected: an empty one means that the route must not touch the shop or
        // the other recorded hooks.
        std::vector<std::string> calls;
        std::string popup;
    };
    const Case cases[] = {
        {app::BattleFinishJumpTo::ChouKa, {"shop 1 7"}, ""},
        {app::BattleFinishJumpTo::Army, {}, "panels/HeroTeamPopup"},
        {app::BattleFinishJumpTo::Team, {}, "panels/HeroTeamPopup"},
        {app::BattleFinishJumpTo::Plunder, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.jump));
        // Army and Team open the same popup, so without this reset the Team case would pass on the
        // popup Army left open, and Plunder, which expects none, would fail.
        ui::PanelManager::Instance().CloseAllPopups();
        world.runFrames(1, 1.0 / 30);
        calls.clear();
        // The route is called directly, without EndFight, and checked before another frame runs,
        // so it has to act within the call.
        app::EndFightJumpTo(c.jump, nullptr);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(topPopup(), c.popup);
    }
}

TEST_F(BattleHandOverTest, FirstBattleEndGoesToTheRoleCreationScreen) {
    presenter->rootPresent = true;
    presenter->type = app::fight_type::FirstBattle;
    core::BundlePtr end = core::Bundle::create();
    end->setValue("jump", static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    end->setValue("ani", false);
    app::EndFight(end);
    // Checked before settle(), since a loading key that came and went during the sequence would no
    // longer show afterwards.
    EXPECT_TRUE(ui::GameMasks::GetLoadKeys().empty()) << "no loading indicator";
    settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"skip hidden", "clear", "deactivate",
                                               "scene empty_scene", "unblock fight"}));
    // The fixture registers no bare template for this panel, so the request is checked through the
    // log line, which also shows that the end bundle is not passed on.
    EXPECT_TRUE(
        log.contains("change scene start!!!!   sceneid : panels/ChooseDefaultHeroPanel   "
                     "bundle = null"))
        << "no bundle";
}

TEST_F(BattleHandOverTest, TheInertPresenterCompletesAStartWithoutABattleScene) {
    // A null presenter selects the built-in inert one. The fixture's fake is then no longer asked,
    // so only the service hooks can add to calls.
    app::installBattlePresenter(nullptr);
    EXPECT_FALSE(app::battlePresenterInstalled());
    app::StartFight(startBundle());
    settle();
    // "fight data", "scene" and "init" are lines of the fake and cannot appear here; the two
    // entries come from the lane and HUD hooks.
    EXPECT_EQ(calls, (std::vector<std::string>{"block fight", "hud hidden"}));
    EXPECT_TRUE(masksLifted()) << "the empty scene comes back and the mask lifts";
    EXPECT_TRUE(ui::PanelManager::Instance().sceneRoot()->gameObject()->activeSelf());
}

TEST_F(BattleHandOverTest, MapScenes) {
    // Ids 9 and 18 share map_hg_01, so a scene name does not lead back to one map id.
    const std::pair<int, const char*> cases[] = {{9, "map_hg_01"},
                                                 {10, "map_qh_01"},
                                                 {15, "map_yhy_01"},
                                                 {17, "map_quillhall_02"},
                                                 {18, "map_hg_01"}};
    for (auto [map, scene] : cases) EXPECT_EQ(app::getFightScene(map), scene) << map;
}

}  // namespace
}  // namespace apptest

// The lotus-pond picker and its pond: the last stage rule, opening with and without cached
// stages (an empty area still finishes opening), lanterns (colours without a template skipped,
// a stage's lantern refreshed instead of doubled), flights on the driven clock, taps on
// current and other lanterns, and the drag factor on a screen without height.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "campaign_fixture.h"
#include "assets/scenes/scene_manager.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "ui/widgets/tab_base.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/he_tang_manager.h"
#include "gui/button.h"
#include "protocol/module_battle.pb.h"
#include "stage_records.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
using features::campaign::HeDengPanel;
using features::campaign::HeTangManager;

TEST(LastStage, IsTheLastUnlockedOrTheOnlyOne) {
    EXPECT_EQ(HeDengPanel::getLastStageId({stage(4, 0)}), 4);
    EXPECT_EQ(HeDengPanel::getLastStageId({stage(1, 0), stage(2, 0)}), 0);
    EXPECT_EQ(HeDengPanel::getLastStageId({stage(1, 5), stage(2, 1), stage(3, 0)}), 2);
    EXPECT_EQ(HeDengPanel::getLastStageId({stage(1, 1), stage(2, -1)}), 1);
}

TEST(Pond, DragFactorTreatsAMissingHeightAsOne) {
    EXPECT_DOUBLE_EQ(HeTangManager::dragFactor(960), 180.0 / 960);
    EXPECT_DOUBLE_EQ(HeTangManager::dragFactor(0), 180.0);
    EXPECT_DOUBLE_EQ(HeTangManager::dragFactor(-5), 180.0);
}

class Picker : public CampaignTest {
protected:
    void open(std::vector<features::campaign::StageInfoPtr> areaStages) {
        buildUi();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/GateMapPopup");
        app::PlayerData::Instance().level = 1;
        ui::PanelManager::Instance().SetChangePanelCallback(
            [this](const ui::PanelData& p) { opened.push_back(p.path()); });
        server.answer(mb::ID_C2S_ENTER_AREA, [areaStages](const testserver::ClientFrame&) {
            mb::PBMsgAreaInfo area;
            area.set_area_id(1);
            for (const auto& s : areaStages) *area.add_stage_list() = *s;
            return std::vector<std::string>{
                testserver::TestServer::frame(mb::ID_S2C_SEND_AREA_INFO, area)};
        });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::VIEW_HEDENG_STAR, [this](int32_t, const core::BundlePtr& b) {
                views.push_back({b->getValue<int32_t>("stageId"), b->getValue<bool>("view")});
            });
        features::campaign::installCampaignHandlers();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/HeDengPanel");
        frameUntil([this] { return panel() && panel()->startCount() == 0; });
    }
    HeDengPanel* panel() const {
        auto* go = find("UIRoot/ContentCanvas/HeDengPanel(Clone)");
        return go ? go->getComponent<HeDengPanel>() : nullptr;
    }
    HeTangManager* pond() const { return HeTangManager::Instance(); }
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }

    testserver::TestServer server;
    std::vector<std::string> opened;
    std::vector<std::pair<int32_t, bool>> views;
};

TEST_F(Picker, AnEmptyCacheAsksForTheAreaAndShowsItsLanterns) {
    open({stage(1, 5), stage(2, 0)});
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(count(mb::ID_C2S_ENTER_AREA), 1);
    EXPECT_EQ(panel()->startCount(), 0) << "started";
    ASSERT_NE(pond(), nullptr);
    ASSERT_EQ(pond()->lanterns().size(), 2u);
    EXPECT_EQ(pond()->currentStageId(), 1);
    EXPECT_TRUE(pond()->GetHeDengByStageId(1)->isUnLock);
    EXPECT_FALSE(pond()->GetHeDengByStageId(2)->isUnLock);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back(), (std::pair<int32_t, bool>{1, true})) << "idling at stage 1";
}

TEST_F(Picker, TheStarsBlockShowsWhileThePondIdlesAndOnlyAnUnlockedStagesStars) {
    auto first = stage(1, 5);
    first->set_star(2);
    first->set_star_max(6);
    open({first, stage(2, 0)});
    ASSERT_NE(panel(), nullptr);
    const std::string bottom = "UIRoot/ContentCanvas/HeDengPanel(Clone)/Bottom/";
    auto post = [this](int32_t stageId, bool view) {
        auto b = core::Bundle::create();
        b->setValue("stageId", stageId);
        b->setValue("view", view);
        core::MsgManager::Instance().SendMsg(core::MsgID::VIEW_HEDENG_STAR, b);
        frames(1);
    };
    post(1, true);
    ASSERT_NE(find(bottom + "StarGo/TextStars"), nullptr);
    EXPECT_EQ(find(bottom + "StarGo/TextStars")->getComponent<gui::UILabel>()->text(), "2/6");
    EXPECT_NE(find(bottom + "StarGo/Star"), nullptr);
    post(1, false);
    EXPECT_EQ(find(bottom + "StarGo"), nullptr) << "hidden while the camera moves";
    post(2, true);
    EXPECT_NE(find(bottom + "StarGo"), nullptr);
    EXPECT_EQ(find(bottom + "StarGo/TextStars"), nullptr) << "a locked stage shows no stars";
    EXPECT_EQ(find(bottom + "StarGo/Star"), nullptr);
    // The lock line: the table's tip of a locked stage; nothing for a stage the server has not
    // told of (whose lock would read "level 0").
    auto lockText = [&] {
        engine::GameObject* label = find(bottom + "LockLabel");
        return label ? label->getComponent<gui::UILabel>()->text() : std::string("<hidden>");
    };
    EXPECT_EQ(lockText(), "Clear Entering the Palace first");
    post(99, true);
    EXPECT_EQ(lockText(), "");
    post(1, true);
    EXPECT_EQ(lockText(), "");
}

TEST_F(Picker, AnEmptyAreaStillFinishesOpeningWithAWorkingBackButton) {
    open({});
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->startCount(), 0);
    EXPECT_TRUE(log.contains("stage num is 0"));
    auto* back = find("UIRoot/ContentCanvas/HeDengPanel(Clone)/Top/BtnBack");
    ASSERT_NE(back, nullptr);
    back->getComponent<gui::UIButton>()->onClick();
    frames(20);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "panels/MainMenuPanel");
}

// The back key on the picker leads home as its back button does; answered as not taken, the
// start-up would ask the player whether to quit instead.
TEST_F(Picker, TheBackKeyLeadsHomeAndIsTaken) {
    open({stage(1, 5)});
    ASSERT_NE(panel(), nullptr);
    opened.clear();
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey()) << "taken: no quit question";
    frames(20);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "panels/MainMenuPanel");
}

// The picker hides the home's bars and has its own back button where the top bar would be: a
// popup closing over it (the story review, the chapter map) leaves the bars hidden.
TEST_F(Picker, APopupClosingOverThePickerLeavesTheHomeBarsHidden) {
    open({stage(1, 5)});
    ASSERT_NE(panel(), nullptr);
    std::vector<bool> bars;
    ui::PanelManagerHooks hooks = ui::PanelManager::Instance().hooks();
    hooks.hudSetAllState = [&bars](bool shown) { bars.push_back(shown); };
    ui::PanelManager::Instance().setHooks(std::move(hooks));
    engine::GameObject* popup = ui::PanelManager::Instance().ShowPopup("panels/GateMapPopup");
    ASSERT_NE(popup, nullptr);
    frames(2);
    ui::PanelManager::Instance().ClosePopup(popup);
    frames(2);
    EXPECT_EQ(std::count(bars.begin(), bars.end(), true), 0);
}

TEST_F(Picker, FlightsTakeDistanceOverSpeedAndTapsFollowTheLockRules) {
    open({stage(1, 5), stage(2, 0)});
    ASSERT_NE(pond(), nullptr);
    // Lantern 2 is at (80, -20), lantern 1 at (-120, 40): about 208.8 units; the picker's pond
    // flies 400 units a second, 0.52 s.
    EXPECT_DOUBLE_EQ(pond()->seek_speed, 400);
    pond()->OnTapGate(*pond()->GetHeDengByStageId(2));
    EXPECT_EQ(pond()->Status(), features::campaign::camera_status::em_pause);
    for (int i = 0; i < 15; ++i) world.step(1.0 / 30);
    EXPECT_EQ(pond()->currentStageId(), 1) << "still flying after 0.5 s";
    for (int i = 0; i < 2; ++i) world.step(1.0 / 30);
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_EQ(pond()->Status(), features::campaign::camera_status::em_looping);
    // The current lantern is locked: its tip, or the level popup when it waits for the level.
    std::vector<int> levelPopups;
    features::campaign::campaignServices().showLevelPopup = [&levelPopups](int l) {
        levelPopups.push_back(l);
    };
    pond()->OnTapGate(*pond()->GetHeDengByStageId(2));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back(), "Clear Entering the Palace first");
    features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(8);
    pond()->OnTapGate(*pond()->GetHeDengByStageId(2));
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(levelPopups, std::vector<int>{3});
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0);
    // Back to 1 at once and enter it.
    pond()->FocusGate(1);
    pond()->OnTapGate(*pond()->GetHeDengByStageId(1));
    ASSERT_TRUE(frameUntil([this] { return count(mb::ID_C2S_STAGES_INFO_REQ) == 1; }));
    EXPECT_EQ(pond()->Status(), features::campaign::camera_status::em_top);
}

// A tap on the current lantern and the lock test behind next and previous: an open stage above
// the role's level opens the level popup instead of being entered; a stage locked by level, or
// without a tip, opens it only while the role is below the level; another locked stage shows its
// tip. Stage 2 opens at level 3 and has a tip; stage 1 opens at level 1 and has none.
TEST_F(Picker, TheCurrentLanternAndTheLockTestShowTheLevelPopupOrTheTip) {
    const struct {
        const char* what;
        int32_t status;
        int32_t roleLevel;
        int levelPopup;  // 0: none
        const char* toast;
        bool entered;
    } cases[] = {
        {"open, role below the level", 5, 2, 3, "", false},
        {"open, role at the level", 5, 3, 0, "", true},
        {"locked by level, role below it", 8, 2, 3, "", false},
        {"locked by level, role at it", 8, 3, 0, "", false},
        {"locked with a tip", 0, 2, 0, "Clear Entering the Palace first", false},
    };
    open({stage(1, 5), stage(2, 5)});
    ASSERT_NE(pond(), nullptr);
    std::vector<int> levelPopups;
    features::campaign::campaignServices().showLevelPopup = [&levelPopups](int l) {
        levelPopups.push_back(l);
    };
    for (const auto& c : cases) {
        features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(c.status);
        app::PlayerData::Instance().level = c.roleLevel;
        toasts.clear();
        levelPopups.clear();
        const int entries = count(mb::ID_C2S_STAGES_INFO_REQ);
        pond()->FocusGate(2);
        pond()->OnTapGate(*pond()->GetHeDengByStageId(2));
        frames(3);
        EXPECT_EQ(levelPopups, c.levelPopup ? std::vector<int>{c.levelPopup} : std::vector<int>{})
            << c.what;
        EXPECT_EQ(toasts, *c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(pond()->Status() == features::campaign::camera_status::em_top, c.entered)
            << c.what;
        EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), entries + (c.entered ? 1 : 0)) << c.what;
        pond()->LeaveGate();
        // The lock test the neighbours go through says the same and flies nowhere.
        levelPopups.clear();
        toasts.clear();
        EXPECT_EQ(pond()->CheckLock(2), !features::campaign::stageUnlocked(c.status)) << c.what;
        if (!features::campaign::stageUnlocked(c.status)) {
            EXPECT_EQ(levelPopups,
                      c.levelPopup ? std::vector<int>{c.levelPopup} : std::vector<int>{});
            EXPECT_EQ(toasts,
                      *c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        }
    }
    // A stage without a cached record is locked and says nothing.
    toasts.clear();
    levelPopups.clear();
    EXPECT_TRUE(pond()->CheckLock(77));
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(levelPopups.empty());
}

// Next and previous fly only to an unlocked neighbour; at the ends, next shows the current
// stage's lock reason and previous "NoneStage"; with one lantern neither does anything.
TEST_F(Picker, NextAndPreviousFlyOnlyToAnUnlockedNeighbourAndSpeakAtTheEnds) {
    open({stage(1, 5), stage(2, 0)});
    ASSERT_NE(pond(), nullptr);
    ASSERT_EQ(pond()->currentStageId(), 1);
    auto settle = [this] {
        for (int i = 0; i < 40 * 30; ++i) world.step(1.0 / 30);
    };
    pond()->Previous();
    EXPECT_EQ(toasts, std::vector<std::string>{"NoneStage"});
    toasts.clear();
    pond()->Next();  // towards the locked stage 2: its tip, no flight
    settle();
    EXPECT_EQ(pond()->currentStageId(), 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"Clear Entering the Palace first"});
    toasts.clear();
    features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(5);
    pond()->Next();
    settle();
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_TRUE(toasts.empty());
    pond()->Next();  // the last lantern, unlocked: nothing to say
    settle();
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_TRUE(toasts.empty());
    features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(0);
    pond()->Next();  // the last lantern, now locked: its reason
    EXPECT_EQ(toasts, std::vector<std::string>{"Clear Entering the Palace first"});
    toasts.clear();
    pond()->Previous();
    settle();
    EXPECT_EQ(pond()->currentStageId(), 1);

    pond()->InitData({1});
    pond()->FocusGate(1);
    toasts.clear();
    pond()->Previous();
    pond()->Next();
    EXPECT_TRUE(toasts.empty()) << "one lantern: no neighbours";
}

// Each lantern is a copy of its colour's template, named with its stage id, beside the
// templates under the pond; its name label under "offset" shows the stage's name in the stage
// title's font. The templates stay hidden.
TEST_F(Picker, LanternsAreCopiesOfTheirColoursTemplateWithTheStageName) {
    open({stage(1, 5), stage(2, 0)});
    ASSERT_NE(pond(), nullptr);
    const std::string at = "UIRoot/ContentCanvas/HeDengPanel(Clone)/Pond/";
    struct Case {
        int32_t stageId;
        const char* sprite;
        const char* name;
    };
    for (const Case& c : {Case{1, "icon_hong", "Entering the Palace"},
                          Case{2, "icon_lan", "The Palace of Eternal Spring"}}) {
        SCOPED_TRACE(c.stageId);
        engine::GameObject* lantern = find(at + std::to_string(c.stageId));
        ASSERT_NE(lantern, nullptr);
        EXPECT_EQ(lantern, pond()->GetHeDengByStageId(c.stageId)->gameObject());
        ASSERT_NE(lantern->getComponent<gui::UISprite>(), nullptr);
        EXPECT_EQ(lantern->getComponent<gui::UISprite>()->spriteName(), c.sprite);
        engine::GameObject* name = find(at + std::to_string(c.stageId) + "/offset/gate_name");
        ASSERT_NE(name, nullptr);
        auto* label = name->getComponent<gui::UILabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.name);
        EXPECT_EQ(pond()->GetHeDengByStageId(c.stageId)->GateName, c.name);
        EXPECT_EQ(label->fontSize(), 26);
        EXPECT_EQ(label->width(), 200);
        EXPECT_EQ(label->height(), 20);
        EXPECT_EQ(label->overflowMethod(), gui::UILabel::Overflow::ShrinkContent);
        EXPECT_FLOAT_EQ(name->transform().localScale().x, 0.02f);
        EXPECT_FLOAT_EQ(name->transform().localPosition().y, -0.25f);
        EXPECT_EQ(label->font(), find("UIRoot/ContentCanvas/HeDengPanel(Clone)/Bottom/StageName")
                                     ->getComponent<gui::UILabel>()
                                     ->font());
    }
    for (const auto& lantern : pond()->heDengTemplates) {
        ASSERT_TRUE(lantern);
        EXPECT_FALSE(lantern->activeSelf()) << lantern->name();
    }
}

// A pond scene without lantern templates hides itself and is no pond to the stage replies.
TEST_F(Picker, APondWithoutLanternTemplatesIsNoPond) {
    buildUi();
    auto* go = engine::GameObject::create("BarePond", find("UIRoot/ContentCanvas"));
    go->addComponent<HeTangManager>();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(HeTangManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no lantern templates"));
}

TEST_F(Picker, ANewStageRefreshesItsLanternAndColoursWithoutATemplateAreSkipped) {
    open({stage(1, 5), stage(2, 0)});
    ASSERT_NE(pond(), nullptr);
    features::campaign::playerFbData().setStages(stage(2, 5));
    pond()->UpdateNewGate(2);
    EXPECT_EQ(pond()->lanterns().size(), 2u);
    EXPECT_TRUE(pond()->GetHeDengByStageId(2)->isUnLock);
    pond()->heDengTemplates.resize(1);
    pond()->InitData({1, 2});
    EXPECT_EQ(pond()->lanterns().size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "stage 2: lantern colour 2 has no template"));
}

TEST_F(Picker, ATapWithNoCurrentLanternFliesToIt) {
    open({stage(1, 5), stage(2, 0)});
    auto* fresh = makePond(find("UIRoot/ContentCanvas"), "FreshPond");
    fresh->InitData({1, 2});
    ASSERT_EQ(fresh->currentStageId(), 0);
    fresh->OnTapGate(*fresh->GetHeDengByStageId(1));
    EXPECT_EQ(fresh->Status(), features::campaign::camera_status::em_pause);
    for (int i = 0; i < 15 * 30; ++i) world.step(1.0 / 30);
    EXPECT_EQ(fresh->currentStageId(), 1);
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0) << "a flight, not an entry";
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

// Shown again (the scene panel deactivated for a battle, in another 3D scene, and activated
// after it): the pond's scene is changed to again and, once it is loaded, the pond is rebuilt
// from the cache. A pending new stage waits during a guide (the pond in its entered state at
// that stage) and outside one is flown to and entered; with nothing pending the pond shows the
// last stage entered. Showing the picker's areas again (HIDE_HEDENG_PANEL) enters nothing.
TEST_F(Picker, ShowingAgainRebuildsThePondAndEntersAPendingNewStageOutsideAGuide) {
    open({stage(1, 5), stage(2, 5)});
    ASSERT_NE(pond(), nullptr);
    EXPECT_EQ(assets::SceneManager::currentScene(), "map_hetang_01");
    int unlocks = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::STAGE_UNLOCK, [&unlocks](int32_t, const core::BundlePtr&) { ++unlocks; });
    auto hide = [](bool view) {
        auto b = core::Bundle::create();
        b->setValue("view", view);
        core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_HEDENG_PANEL, b);
    };
    auto showAgain = [this] {
        ui::PanelManager::Instance().PanelVisible(false);
        assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_UI);
        frames(3);
        ui::PanelManager::Instance().PanelVisible(true);
        frames(3);
    };
    auto shown = [this](int32_t id) {
        return pond()->GetHeDengByStageId(id)->gameObject()->activeSelf();
    };
    hide(false);
    EXPECT_EQ(panel()->transform().localScale().x, 0) << "hidden by scale under the map";
    auto news = core::Bundle::create();
    news->setValue("new_stages", std::vector<int32_t>{2});
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_AREA_MAP, news);
    EXPECT_EQ(unlocks, 1);
    app::PlayerData::Instance().level = 3;  // stage 2 opens at level 3
    hide(true);
    frames(3);
    EXPECT_EQ(panel()->transform().localScale().x, 1);
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0) << "showing the areas enters nothing";

    // During a guide the jump stays pending; the pond waits at the new stage, entered.
    features::campaign::campaignServices().guideRunning = [] { return true; };
    showAgain();
    EXPECT_EQ(assets::SceneManager::currentScene(), "map_hetang_01");
    EXPECT_EQ(pond()->Status(), features::campaign::camera_status::em_lookingdown);
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0);

    // Outside a guide the flight with focus (here of no distance) enters the stage.
    features::campaign::campaignServices().guideRunning = [] { return false; };
    showAgain();
    ASSERT_TRUE(frameUntil([this] { return count(mb::ID_C2S_STAGES_INFO_REQ) == 1; }, 40 * 30));
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_EQ(panel()->transform().localScale().x, 0) << "hidden under the coming map";

    // Nothing pending: the rebuilt pond shows the last stage in its entered state.
    hide(true);
    showAgain();
    EXPECT_EQ(pond()->Status(), features::campaign::camera_status::em_lookingdown);
    EXPECT_EQ(pond()->currentStageId(), 2);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 1) << "entered once";
}

// Real touches through the UI camera: a horizontal drag on the water or on a lantern turns
// the camera by 180 degrees per screen height, with the factor of the press; the press stops
// the idle turn and the release starts it again; a guide stops drags.
TEST_F(Picker, DragsOnThePondTurnTheCameraHalfATurnPerScreenHeight) {
    open({stage(1, 5), stage(2, 0)});
    HeTangManager* p = pond();
    ASSERT_NE(p, nullptr);
    auto* camera = find("UIRoot/Camera")->getComponent<engine::Camera>();
    auto screenOf = [camera](engine::Vec3 w) {
        const engine::Vec3 s = camera->worldToScreenPoint(w);
        return engine::Vec2{s.x, s.y};
    };
    engine::Input& input = engine::Input::of(world);
    // Presses at `from`, moves dx in four steps (each beyond the drag threshold), and gives
    // the turn seen before the release; `during` runs after the press.
    auto drag = [&](engine::Vec2 from, float dx, const std::function<void()>& during = {}) {
        input.touchDown(0, from);
        frames(1);
        EXPECT_EQ(p->Status(), features::campaign::camera_status::em_pause) << "pressed";
        if (during) during();
        const double before = p->idleAngle;
        for (int i = 1; i <= 4; ++i) {
            input.touchMove(0, from + engine::Vec2{dx * static_cast<float>(i) / 4, 0});
            frames(1);
        }
        const double turned = p->idleAngle - before;
        input.touchUp(0, from + engine::Vec2{dx, 0});
        frames(1);
        EXPECT_EQ(p->Status(), features::campaign::camera_status::em_looping) << "released";
        return turned;
    };
    const engine::Vec2 water = screenOf(p->transform().position()) + engine::Vec2{220, 220};
    const engine::Vec2 lantern = screenOf(p->GetHeDengByStageId(1)->transform().position());
    struct Case {
        const char* what;
        engine::Vec2 from;
        float dx;
        double turn;
    } cases[] = {
        {"on the water", water, 192, 192 * 180.0 / 960},
        {"on a lantern, leftwards", lantern, -96, -96 * 180.0 / 960},
    };
    for (const Case& c : cases) EXPECT_NEAR(drag(c.from, c.dx), c.turn, 1e-6) << c.what;
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 0)
        << "a drag on the current lantern enters nothing";

    // The factor is the press's: a screen that changes height during the drag keeps it.
    EXPECT_NEAR(drag(water, 192, [this] { world.setScreenSize(640, 480); }), 36.0, 1e-6);
    world.setScreenSize(640, 960);

    features::campaign::campaignServices().guideRunning = [] { return true; };
    EXPECT_EQ(drag(water, 192), 0.0) << "during a guide";
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

// The guide's tab record follows the tab shown, and the currency bar is made under the top bar
// and redrawn when the role's values change.
TEST_F(Picker, TheTabRecordFollowsTheTabAndTheMoneyBarIsMadeAndRedrawn) {
    std::vector<std::string> parents;
    int redraws = 0;
    features::campaign::campaignServices().makeMoneyBar = [&](engine::Transform* parent,
                                                              std::array<int, 3> cells) {
        parents.push_back(parent->gameObject()->name());
        EXPECT_EQ(cells, (std::array<int, 3>{3, 1, 2}));
        return features::campaign::CampaignServices::MoneyBarRedraw([&redraws] { ++redraws; });
    };
    auto elite = stage(3, 1);
    elite->set_battle_type(2);
    open({stage(1, 5), elite});
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(ui::TabBase::GetTabKey(HeDengPanel::kPath), 0) << "Normal";
    EXPECT_EQ(parents, std::vector<std::string>{"MoneyBar"});
    panel()->setBattleType(features::campaign::BattleType::Elite);
    EXPECT_EQ(ui::TabBase::GetTabKey(HeDengPanel::kPath), 1) << "Elite";
    panel()->setBattleType(features::campaign::BattleType::Normal);
    EXPECT_EQ(ui::TabBase::GetTabKey(HeDengPanel::kPath), 0);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

// The entered state and the look: entering hides the other lanterns until the chapter map
// closes; the restored entered state shows the look's end pose; the look locks taps for the
// clip's length plus 0.1 s, then calls back; leaving an entered stage idles again.
TEST_F(Picker, TheEnteredStateHidesTheOtherLanternsAndTheLookLocksTapsUntilItEnds) {
    open({stage(1, 5), stage(2, 5)});
    HeTangManager* p = pond();
    ASSERT_NE(p, nullptr);
    auto shown = [p](int32_t id) { return p->GetHeDengByStageId(id)->gameObject()->activeSelf(); };

    ASSERT_EQ(p->currentStageId(), 2);
    app::PlayerData::Instance().level = 3;  // stage 2 opens at level 3
    p->OnTapGate(*p->GetHeDengByStageId(2));  // the current lantern: enter stage 2
    EXPECT_EQ(p->Status(), features::campaign::camera_status::em_top);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
    p->StartLooping();
    p->OpenAllGate();
    EXPECT_TRUE(shown(1));

    p->SetToEnterStatus();
    EXPECT_EQ(p->Status(), features::campaign::camera_status::em_lookingdown);
    EXPECT_FALSE(shown(1));
    auto* animation = p->cameraGo()->getComponent<engine::Animation>();
    engine::AnimationState* look = animation->state(HeTangManager::kLookClip);
    ASSERT_NE(look, nullptr);
    EXPECT_DOUBLE_EQ(look->time(), HeTangManager::kStandInLookSeconds) << "the end pose";
    EXPECT_FALSE(look->enabled()) << "shown, not played";
    p->StayLooking();
    p->LeaveGate();
    EXPECT_EQ(p->Status(), features::campaign::camera_status::em_looping);
    EXPECT_TRUE(shown(1));

    int done = 0;
    p->PlayLooking(true, [&done] { ++done; });
    EXPECT_TRUE(p->isLockClick);
    EXPECT_FLOAT_EQ(look->speed(), -1.0f) << "backwards from the clip's end";
    EXPECT_TRUE(animation->isPlaying(HeTangManager::kLookClip));
    p->OnTapGate(*p->GetHeDengByStageId(1));
    frames(1);
    EXPECT_EQ(p->Status(), features::campaign::camera_status::em_looping)
        << "a tap during the look flies nowhere";
    frames(30);  // 1.0 s: the clip's length, not yet the extra 0.1 s
    EXPECT_TRUE(p->isLockClick);
    EXPECT_EQ(done, 0);
    frames(4);
    EXPECT_FALSE(p->isLockClick);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace campaigntest

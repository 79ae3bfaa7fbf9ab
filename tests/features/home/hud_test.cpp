// The HUD from its shipped template: the top bar's refresh, the experience fill and the digit
// sprites, the dots by tag, the slides, the bars with the scene camera, the combat-power float
// and what a missing float template does.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "core/msg_id.h"
#include "engine/render/camera.h"
#include "engine/templates.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "home_screens_fixture.h"
#include "screen_box.h"
#include "script/tweeners.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/dialogs/attr_change.h"
#include "ui/widgets/ui_sprites.h"

namespace {

using core::MsgID;
using features::home::BaseUIPanel;

class HudTest : public hometest::HomeScreensTest {};

struct FillCase {
    const char* name;
    std::int64_t exp, roleExp, upgradeExp;
    float fill;
};

class ExpFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ExpFill, MapsTheLevelsShareOntoTheBar) {
    const FillCase& c = GetParam();
    EXPECT_FLOAT_EQ(BaseUIPanel::expFill(c.exp, c.roleExp, c.upgradeExp), c.fill);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpFill,
    ::testing::Values(FillCase{"LevelStart", 540, 540, 900, 0.08f},
                      FillCase{"Halfway", 720, 540, 900, 0.5f},
                      FillCase{"NextLevel", 900, 540, 900, 0.92f},
                      // The last level begins where its next step begins: a full bar, not a
                      // division by zero.
                      FillCase{"NoNextStep", 600, 600, 600, 0.92f},
                      FillCase{"BeyondTheStepStaysFull", 1000, 540, 900, 0.92f}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(HudDigits, OneSpritePerCharacter) {
    EXPECT_EQ(BaseUIPanel::getNames("12", true), (std::vector<std::string>{"txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(BaseUIPanel::getNames("305", false),
              (std::vector<std::string>{"txt_power_3", "txt_power_0", "txt_power_5"}));
}

TEST_F(HudTest, TopBarShowsThePlayerStateOnItsRefresh) {
    BaseUIPanel& h = hud();
    EXPECT_EQ(h.textPlayerName->text(), "") << "nothing of the player before the first refresh";
    app::PlayerData& p = app::PlayerData::Instance();
    p.roleName = "Lan Ruo";
    p.level = 7;
    p.silver = 123456;
    p.gold = 99999;
    p.energy = 30;
    p.energyMax = 60;
    p.vipLevel = 12;
    p.power = 5040;
    send(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(h.textPlayerName->text(), "Lan Ruo");
    EXPECT_EQ(h.textPlayerLevel->text(), "Lv.7");
    EXPECT_EQ(h.textSilver->text(), "120k");
    EXPECT_EQ(h.textGold->text(), "99999");
    EXPECT_EQ(h.textPlayerTili->text(), "30/60");
    EXPECT_EQ(h.m_SpritesVipLevel->spriteNames(), BaseUIPanel::getNames("12", true));
    EXPECT_EQ(h.spritesPower->spriteNames(), BaseUIPanel::getNames("5040", false));
    // Without the experience table the bar is empty.
    EXPECT_FLOAT_EQ(h.spriteExp->fillAmount(), 0.0f);
}

TEST_F(HudTest, DotsFollowTheirMessagesByTag) {
    BaseUIPanel& h = hud();
    const std::vector<std::pair<int32_t, const char*>> table = {
        {MsgID::BASE_UI_PVP_DOT, "pvp"},   {MsgID::BASE_UI_BAG_DOT, "bag"},
        {MsgID::BASE_UI_ACTIVE_DOT, "active"}, {MsgID::BASE_UI_TEAM_DOT, "team"},
        {MsgID::PALACE_SHOW_RED_DOT, "palace"}};
    for (const auto& [id, tag] : table) {
        send(id, bundleOf<bool>({{"active", true}}));
        EXPECT_TRUE(h.dotState(tag)) << tag;
        // A bundle without "active" hides the dot.
        send(id, core::Bundle::create());
        EXPECT_FALSE(h.dotState(tag)) << tag;
    }
    h.SetDotState("nothing", true);  // a tag outside the table does nothing
}

// No panel manager opens the HUD: it opens its own gates when it is made, so what its maker
// posts in the same frame reaches it, and it keeps off the back-key stack of the screens.
TEST_F(HudTest, TheHudHearsItsMakerInTheFrameItIsMadeAndLeavesTheBackKeyAlone) {
    engine::GameObject* go = engine::Templates::instantiate(BaseUIPanel::kPath, uiRoot);
    ASSERT_NE(go, nullptr);
    BaseUIPanel& h = *go->getComponent<BaseUIPanel>();
    EXPECT_EQ(h.initCount(), 0);
    send(MsgID::HIDE_BASE_UI_BOTTOM);
    EXPECT_FALSE(h.bottom->activeSelf());
    frames(2);
    EXPECT_FALSE(h.bottom->activeSelf());
    EXPECT_TRUE(h.bindMisses().empty());
    EXPECT_TRUE(core::BackKeyManager::Instance().handlers().empty());
}

// Placed by the panel manager as a scene panel, the HUD is handed its bundle and started by the
// manager like any screen: it opens without an error, and the next change is not held waiting
// for a start that already happened.
TEST_F(HudTest, TheHudOpensAsAScenePanelAndTheNextChangeGoesOn) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    int32_t first = 0;
    for (int round = 0; round < 2; ++round) {
        panels.ChangePanel(BaseUIPanel::kPath);
        // A change between two panels goes through its cover first.
        for (int i = 0; i < 120 && (panels.pendingChangeCount() > 0 || !panels.currentScene() ||
                                    panels.currentScene()->instanceId() == first);
             ++i) {
            frames(1);
            panels.Update(1.0 / 30);
        }
        frames(2);
        engine::GameObject* scene = panels.currentScene();
        ASSERT_NE(scene, nullptr) << log.text();
        EXPECT_NE(scene->instanceId(), first) << "the second change placed a new HUD";
        auto* h = scene->getComponent<BaseUIPanel>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->initCount(), 0);
        EXPECT_EQ(BaseUIPanel::Instance(), h);
        EXPECT_EQ(panels.pendingChangeCount(), 0u);
        first = scene->instanceId();
    }
    for (const engine::LogLine& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(HudTest, SlidesMoveTheBarsAndExitHides) {
    BaseUIPanel& h = hud();
    send(MsgID::SHOW_BASE_UI_TOP);
    ASSERT_TRUE(h.top->activeSelf());
    // Hidden, an exit starts no tween.
    send(MsgID::HIDE_BASE_UI_TOP);
    send(MsgID::BASE_UI_TOP_EXIT);
    EXPECT_FALSE(h.top->activeSelf());
    // An enter on a hidden bar starts it above its rest and slides it down in 0.2 s.
    send(MsgID::BASE_UI_TOP_ENTER);
    EXPECT_TRUE(h.top->activeSelf());
    EXPECT_FLOAT_EQ(h.topOffset->transform().localPosition().y, h.topHeight);
    frames(8);
    EXPECT_NEAR(h.topOffset->transform().localPosition().y, 0.0f, 1e-4);
    // An enter within an exit turns it back: the bar stays shown.
    send(MsgID::BASE_UI_TOP_EXIT);
    frames(2);
    send(MsgID::BASE_UI_TOP_ENTER);
    frames(10);
    EXPECT_TRUE(h.top->activeSelf());
    EXPECT_NEAR(h.topOffset->transform().localPosition().y, 0.0f, 1e-4);
    // A finished exit hides the bar.
    send(MsgID::BASE_UI_BOTTOM_ENTER);
    send(MsgID::BASE_UI_BOTTOM_EXIT);
    frames(10);
    EXPECT_FALSE(h.bottom->activeSelf());
}

struct ScreenCase {
    const char* name;
    int width, height;
};

class HudOnScreen : public hometest::HomeScreensTest,
                    public ::testing::WithParamInterface<ScreenCase> {};

// The bars hang from the screen's top and bottom edges whatever the screen's height: all of each
// bar and every bottom button lies on the screen, the bars flush with its edges.
TEST_P(HudOnScreen, BarsSitAtTheScreenEdges) {
    const ScreenCase& c = GetParam();
    world.setScreenSize(c.width, c.height);
    BaseUIPanel& h = hud();
    send(MsgID::SHOW_BASE_UI_TOP);
    send(MsgID::SHOW_BASE_UI_BOTTOM);
    frames(2);
    const float width = static_cast<float>(c.width), height = static_cast<float>(c.height);
    auto* topBg = h.topOffset->findPath("Bg")->getComponent<gui::UIWidget>();
    auto* bottomBg = h.bottomOffset->findPath("Bg")->getComponent<gui::UIWidget>();
    ASSERT_NE(topBg, nullptr);
    ASSERT_NE(bottomBg, nullptr);
    const hometest::ScreenBox top = hometest::screenBox(*topBg);
    const hometest::ScreenBox bottom = hometest::screenBox(*bottomBg);
    ASSERT_TRUE(top.valid && bottom.valid);
    EXPECT_NEAR(top.top, height, 1.0f);
    EXPECT_GT(top.bottom, height / 2);
    EXPECT_NEAR(bottom.bottom, 0.0f, 1.0f);
    EXPECT_LT(bottom.top, height / 2);
    for (features::home::BaseUIBottomButton* b :
         {h.buttonTeam.get(), h.buttonBag.get(), h.buttonShop.get(), h.buttonArena.get(),
          h.buttonActivity.get(), h.buttonDrawCard.get()}) {
        const hometest::ScreenBox box = hometest::screenBox(*b->gameObject()->getComponent<gui::UIWidget>());
        EXPECT_GE(box.bottom, -0.5f) << b->gameObject()->name();
        EXPECT_LE(box.top, height + 0.5f) << b->gameObject()->name();
        // Screens narrower than the design shrink the bars by the fit scale: all of it across.
        EXPECT_GE(box.left, -0.5f) << b->gameObject()->name();
        EXPECT_LE(box.right, width + 0.5f) << b->gameObject()->name();
    }
    // The HUD is made after the screen was fitted, and still takes the fit scale.
    const float fit = std::min(1.0f, (width / height) / (640.0f / 960.0f));
    EXPECT_NEAR((top.top - top.bottom) / (height / 960.0f),
                static_cast<float>(topBg->height()) * fit, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudOnScreen,
                         ::testing::Values(ScreenCase{"Design640x960", 640, 960},
                                           ScreenCase{"Tall640x1136", 640, 1136},
                                           ScreenCase{"Narrow480x960", 480, 960},
                                           ScreenCase{"Tall720x1280", 720, 1280},
                                           ScreenCase{"Wide1536x2048", 1536, 2048}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HudTest, AllStateSwitchesBothBarsAndTheSceneCamera) {
    BaseUIPanel& h = hud();
    auto* sceneCam = engine::GameObject::create("ZhuyeCamera")->addComponent<engine::Camera>();
    engine::GameObject* mainGo = engine::GameObject::create("Main Camera");
    mainGo->setTag("MainCamera");
    auto* mainCam = mainGo->addComponent<engine::Camera>();
    h.SetSceneCamera(sceneCam);
    h.SetSceneCamera(mainCam);  // the main camera is not taken
    EXPECT_EQ(h.sceneCamera(), sceneCam);
    send(MsgID::BASE_UI_TOP_ENTER);
    send(MsgID::BASE_UI_TOP_EXIT);
    frames(2);
    h.SetAllState(false);
    EXPECT_FALSE(h.top->activeSelf());
    EXPECT_FALSE(h.bottom->activeSelf());
    EXPECT_FALSE(sceneCam->gameObject()->activeSelf());
    h.SetAllState(true);
    EXPECT_TRUE(h.top->activeSelf());
    EXPECT_TRUE(h.bottom->activeSelf());
    EXPECT_TRUE(sceneCam->gameObject()->activeSelf());
    EXPECT_NEAR(h.topOffset->transform().localPosition().y, 0.0f, 1e-4);
}

TEST_F(HudTest, PowerFloatsShowChangesAfterTheFirstValue) {
    hud();
    app::PlayerData& p = app::PlayerData::Instance();
    auto floats = [] { return ui::ToastManager::Instance().attrChanges(); };
    auto power = [&](int value) {
        p.power = value;
        send(MsgID::UPDATE_PLAYER_POWER);
    };
    power(5000);
    EXPECT_TRUE(floats().empty()) << "the first value shows no float";
    power(5000);
    EXPECT_TRUE(floats().empty()) << "an unchanged power shows none";
    power(5200);
    ASSERT_EQ(floats().size(), 1u);
    auto* rise = floats()[0]->getComponent<ui::AttrChangeCommon>();
    EXPECT_EQ(rise->mAddDelta, 200);
    EXPECT_DOUBLE_EQ(rise->mLifeTime, 1.2f);
    power(5000);
    ASSERT_EQ(floats().size(), 2u);
    EXPECT_DOUBLE_EQ(floats()[0]->getComponent<ui::AttrChangeCommon>()->mLifeTime, 0.8f);
    EXPECT_EQ(p.mAttrPower, 5000);
    // The floats stand at the toast depth.
    EXPECT_EQ(floats()[0]->getComponent<gui::UIPanel>()->depth(), BaseUIPanel::attr_depth);
}

TEST_F(HudTest, AMissingFloatTemplateIsLoggedAndTheHudKeepsListening) {
    BaseUIPanel& h = hud();
    app::PlayerData& p = app::PlayerData::Instance();
    p.power = 5000;
    send(MsgID::UPDATE_PLAYER_POWER);
    // The float's template is gone.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "vermilion-no-floats";
    std::filesystem::create_directories(empty);
    engine::Resources::setRoot(empty);
    engine::Templates::clearCache();
    p.power = 5300;
    send(MsgID::UPDATE_PLAYER_POWER);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot find AttrPrefab prefab"));
    EXPECT_EQ(p.mAttrPower, 5000) << "the old value stays";
    // The registration is kept: the next power message still redraws the digits.
    p.power = 5400;
    send(MsgID::UPDATE_PLAYER_POWER);
    EXPECT_EQ(h.spritesPower->spriteNames(), BaseUIPanel::getNames("5400", false));
    EXPECT_EQ(log.count("cannot find AttrPrefab prefab"), 2);
}

TEST_F(HudTest, ANewerHudReplacesTheOlder) {
    BaseUIPanel& first = hud();
    engine::GameObject* second = engine::Templates::instantiate(BaseUIPanel::kPath, uiRoot);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(BaseUIPanel::Instance(), second->getComponent<BaseUIPanel>());
    (void)first;
    // Only the live HUD answers.
    app::PlayerData::Instance().roleName = "Lan Ruo";
    send(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(BaseUIPanel::Instance()->textPlayerName->text(), "Lan Ruo");
}

}  // namespace

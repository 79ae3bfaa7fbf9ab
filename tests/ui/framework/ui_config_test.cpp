/*
 * Checks how the 640 x 960 design canvas is fitted to screens of other shapes, and how a UI root
 * passes its layers on to the panel manager. The screen size lives in the world: a config works
 * out scale and padding from it when it is added, and again in a later frame after a change.
 * Parent lookups and anchors then read those figures. The panel manager is shared across tests, so
 * tests that fill it clear it at their end. The timing parameters are covered as well, with their
 * defaults and the choice among several holders.
 */
#include "ui/framework/ui_config.h"

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "gui/anchor.h"
#include "gui/ui_root.h"
#include "ui/framework/panel_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

using ui::UIConfig;

// The padding is half of what the screen's height, in design units at full width, has beyond 960:
// (1136 - 960) / 2 = 88. One config goes through all the sizes, so the wide screens also prove
// that padding from a taller one is taken back to 0.
TEST(UIConfig, PaddingFollowsTheScreenAspect) {
    struct Case {
        int w, h;
        float padding;
    };
    const Case cases[] = {
        {640, 960, 0.0f},      // the design screen
        {640, 1136, 88.0f},    // taller: 640 * 1136 / 640 = 1136
        {720, 1280, 88.888f},  // 9:16: 640 * 1280 / 720 = 1137.78
        {1280, 960, 0.0f},     // wider than the canvas: the height fits
        {960, 960, 0.0f},
    };
    engine::World world;
    auto* config = engine::GameObject::create("UIRoot")->addComponent<UIConfig>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        world.setScreenSize(c.w, c.h);
        // A new size takes effect in the next frame, so the padding is read only after a step.
        world.step(1.0 / 30);
        EXPECT_NEAR(config->PaddingV(), c.padding, 1e-3);
    }
}

TEST(UIConfig, ScreenAdaptersFindItAmongTheirParents) {
    engine::World world;
    world.setScreenSize(640, 1136);
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->addComponent<UIConfig>();
    engine::GameObject* panel = engine::GameObject::create("Panel", root);
    // The search goes by the core interface and climbs from the panel to the root, so an adapter
    // need not know the config's own type. No frame has run yet: the figures are ready as soon as
    // the component is added.
    auto* config = panel->getComponentInParent<core::IUILayoutRoot>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->canvasHeight(), 960);
    EXPECT_FLOAT_EQ(config->paddingV(), 88.0f);
}

namespace {

// One screen size and the six figures expected for it; the name becomes part of the test's name.
struct FitCase {
    const char* name;
    int w, h;
    float scale, fixedW, fixedH, padH, padV;
};

class UIConfigFit : public testing::TestWithParam<FitCase> {};

}  // namespace

TEST_P(UIConfigFit, TheCanvasFitsTheScreen) {
    const FitCase& c = GetParam();
    engine::World world;
    world.setScreenSize(c.w, c.h);
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->addComponent<gui::UIRoot>();  // active height 960
    auto* config = root->addComponent<UIConfig>();
    // At 720 x 1280 the canvas is 1137.78 units high, and the scale brings this back to the root's
    // active height: 960 / 1137.78 = 0.84375.
    EXPECT_NEAR(config->Scale(), c.scale, 1e-4);
    EXPECT_NEAR(config->FixedScreenWidth(), c.fixedW, 1e-2);
    EXPECT_NEAR(config->FixedScreenHeight(), c.fixedH, 1e-2);
    EXPECT_NEAR(config->PaddingH(), c.padH, 1e-2);
    EXPECT_NEAR(config->PaddingV(), c.padV, 1e-2);
}

// The wide screen fits by height: 960 * 1536 / 2048 = 720 units across, which leaves (720 - 640) /
// 2 = 40 on each side and a scale of 1. The 2:3 screen is the border case with no padding either
// way.
INSTANTIATE_TEST_SUITE_P(
    Screens, UIConfigFit,
    testing::Values(FitCase{"Tall720x1280", 720, 1280, 0.84375f, 640, 1137.78f, 0, 88.89f},
                    FitCase{"Wide1536x2048", 1536, 2048, 1.0f, 720, 960, 40, 0},
                    FitCase{"Tie2to3", 640, 960, 1.0f, 640, 960, 0, 0}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(UIConfig, TurningTheScreenRescalesTheAnchorsInTheNextFrame) {
    engine::World world;
    world.setScreenSize(640, 960);
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->addComponent<gui::UIRoot>();
    root->addComponent<UIConfig>();
    auto* anchored = engine::GameObject::create("Corner", root);
    anchored->addComponent<gui::UIAnchor>();
    world.step(0.1);
    EXPECT_FLOAT_EQ(anchored->transform().localScale().x, 1.0f);
    world.setScreenSize(720, 1280);
    EXPECT_FLOAT_EQ(anchored->transform().localScale().x, 1.0f);
    world.step(0.1);
    EXPECT_FLOAT_EQ(anchored->transform().localScale().x, 0.84375f);
    // Depth is not scaled with the screen; z keeps its 1.
    EXPECT_FLOAT_EQ(anchored->transform().localScale().z, 1.0f);
}

TEST(UIConfig, ASecondUIRootRemovesItselfAndTheFirstStaysInCharge) {
    engine::LogCapture log;
    engine::World world;
    std::vector<engine::GameObject*> roots;
    std::vector<UIConfig*> configs;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* root = engine::GameObject::create("UIRoot");
        auto* content = engine::GameObject::create("Content", root);
        auto* popup = engine::GameObject::create("Popup", root);
        auto* alert = engine::GameObject::create("Alert", root);
        root->setActive(false);  // fields first, as a template sets them, then awake
        auto* config = root->addComponent<UIConfig>();
        config->contentCanvas = &content->transform();
        config->popupCanvas = &popup->transform();
        config->alertCanvas = &alert->transform();
        // Activation is the moment the config registers with the panel manager. The first root
        // succeeds; the second finds the manager taken, logs it and destroys itself.
        root->setActive(true);
        roots.push_back(root);
    }
    EXPECT_FALSE(roots[0]->isDestroyed());
    EXPECT_TRUE(roots[1]->isDestroyed());
    EXPECT_TRUE(log.contains("already inited"));
    // The layers of the second root must not have replaced those of the first.
    EXPECT_EQ(ui::PanelManager::Instance().sceneRoot()->gameObject(),
              roots[0]->transform().find("Content")->gameObject());
    // The manager still refers to this world's objects, so it is cleared before the world goes.
    ui::PanelManager::clearInstance();
}

TEST(TestParam, DefaultsUntilTheSceneHoldsOneAndThenTheNewest) {
    engine::World world;
    EXPECT_EQ(ui::TestParam::Instance(), nullptr);
    EXPECT_FLOAT_EQ(ui::TestParam::values().toast_stay_m, 3.0f);
    auto* first = engine::GameObject::create("P1")->addComponent<ui::TestParam>();
    auto* second = engine::GameObject::create("P2")->addComponent<ui::TestParam>();
    second->toast_stay_m = 2;
    EXPECT_EQ(ui::TestParam::Instance(), second);
    EXPECT_FLOAT_EQ(ui::TestParam::values().toast_stay_m, 2.0f);
    // The first object is still alive, but it does not take over again: after the newest is
    // destroyed there is no instance.
    engine::destroyNow(second->gameObject());
    EXPECT_EQ(ui::TestParam::Instance(), nullptr) << "the destroyed one is not read";
    (void)first;
}

TEST(UIConfig, TheShippedUIRootHandsItsLayersToThePanelManager) {
    engine::World world;
    // The template names its components as text, so their types have to be registered before it is
    // instantiated.
    gui::registerComponents();
    ui::registerFrameworkComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    engine::GameObject* root = engine::Templates::instantiate("panels/UIRoot");
    ASSERT_NE(root, nullptr);
    ui::PanelManager& manager = ui::PanelManager::Instance();
    // Instantiating the template is enough: its config hands over the layers without a frame being
    // stepped.
    ASSERT_TRUE(manager.inited());
    EXPECT_EQ(manager.alertRoot()->gameObject()->name(), "AlertCanvas");
    EXPECT_NE(root->getComponent<UIConfig>()->uiCam(), nullptr);
    EXPECT_NE(ui::TestParam::Instance(), nullptr);
    ui::PanelManager::clearInstance();
}

#include "ui/framework/ui_config.h"

#include "engine/game_object.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using ui::UIConfig;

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
    auto* config = panel->getComponentInParent<core::IUILayoutRoot>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->canvasHeight(), 960);
    EXPECT_FLOAT_EQ(config->paddingV(), 88.0f);
}

#include "ui/widgets/ui_parabolic_img.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "gui/sprite.h"
#include "gui/tweens.h"

#include <gtest/gtest.h>

namespace {

TEST(UIParabolicImg, FlightEndsWithTheItemDestroyedAndTheCountsReportedOnce) {
    engine::LogCapture log;
    engine::World world;
    auto* screen = engine::GameObject::create("screen");
    auto* item = engine::GameObject::create("item", screen);
    item->addComponent<gui::UISprite>();
    engine::Ref<engine::GameObject> flying(item);
    auto* flight = screen->addComponent<ui::UIParabolicImg>();
    int calls = 0;
    double at = -1;
    flight->addItems = [&](int32_t items, int32_t silvers) {
        ++calls;
        at = world.time().time();
        EXPECT_EQ(items, 3);
        EXPECT_EQ(silvers, 500);
    };
    flight->TweenImg(*item, 100, 200, 300, -100, 1.5f, 0.01f, 0.2f, 0.5f, 1.2f, 1, 3, 500);
    world.runFrames(100, 0.01);  // 1 s: still flying, faded in from 0.2
    EXPECT_TRUE(flying);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(item->getComponent<gui::TweenAlpha>(), nullptr);
    world.runFrames(100, 0.01);
    EXPECT_FALSE(flying);
    EXPECT_EQ(calls, 1);
    // Each step ends on a frame boundary, so a few frames add up over the six steps.
    EXPECT_NEAR(at, 0.01 + 0.01 + 1.12 * 1.5, 0.06);
}

}  // namespace

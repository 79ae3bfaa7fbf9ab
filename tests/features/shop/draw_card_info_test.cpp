#include "engine/services.h"
#include "features/shop/draw/draw_card_info.h"

#include "core/time_driver.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using shop::DrawCardInfo;

class DrawCardInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::resetAllServices();
    }
    engine::World world;
};

TEST_F(DrawCardInfoTest, WholeUnscaledSecondsCountDownAndRaiseTheDotOnce) {
    int dots = 0;
    DrawCardInfo::setFreeDrawDot([&] { ++dots; });
    DrawCardInfo::Instance().refresh(2, 5, 3);
    ASSERT_NE(engine::GameObject::find("TimeDriver"), nullptr);

    world.time().setTimeScale(0);  // the countdowns follow unscaled time
    world.runFrames(15, 0.1);      // 1.5 s
    EXPECT_EQ(DrawCardInfo::Instance().normalFreeSeconds(), 1);
    EXPECT_EQ(DrawCardInfo::Instance().diamondFreeSeconds(), 4);
    EXPECT_TRUE(DrawCardInfo::Instance().isHalfPriceRunning());
    EXPECT_EQ(dots, 0);

    world.runFrames(6, 0.1);  // 2.1 s: the normal draw is free
    EXPECT_EQ(DrawCardInfo::Instance().normalFreeSeconds(), 0);
    EXPECT_EQ(dots, 1);
    world.runFrames(30, 0.1);  // 5.1 s: the diamond draw too; the offer is over
    EXPECT_EQ(DrawCardInfo::Instance().diamondFreeSeconds(), 0);
    EXPECT_FALSE(DrawCardInfo::Instance().isHalfPriceRunning());
    EXPECT_EQ(dots, 2);
}

TEST_F(DrawCardInfoTest, ClearedInstanceStopsTicking) {
    DrawCardInfo::Instance().refresh(10, 10);
    EXPECT_EQ(core::TimeDriver::frameHookCount(), 1);
    DrawCardInfo::clearInstance();
    EXPECT_EQ(core::TimeDriver::frameHookCount(), 0);
    world.runFrames(3, 0.5);  // no crash, nothing ticks
    EXPECT_FALSE(DrawCardInfo::isInstance());
}

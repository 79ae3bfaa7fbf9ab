// The effect test: the cast and the flight start at once, the flight reaches the end after its
// delay and duration and the hit follows there; in a loop the sequence starts again every
// period, the first time at once; a missing end names what is missing.
#include <gtest/gtest.h>

#include "debug/effect_test.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

class EffectTestTool : public ::testing::Test {
protected:
    EffectTestTool() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        auto make = [](const char* name, engine::Vec3 at) {
            engine::GameObject* go = engine::GameObject::create(name);
            go->transform().setPosition(at);
            return engine::Ref<engine::GameObject>(go);
        };
        tool = engine::GameObject::create("EffectTest")->addComponent<debug::EffectTest>();
        tool->mStartPos = make("Start", {0, 0, 5});
        tool->mEndPos = make("End", {300, 100, 5});
        tool->mSelfEffect = make("Cast", {});
        tool->mMoveEffect = make("Flight", {});
        tool->mAttackedEffect = make("Hit", {0, 0, 2});
    }
    ~EffectTestTool() override { engine::resetAllServices(); }

    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.step(1.0 / 60);
    }

    engine::World world;
    debug::EffectTest* tool = nullptr;
};

TEST_F(EffectTestTool, OnePlayCastsFliesAndHitsAtTheEnd) {
    tool->mStartEffect = true;
    seconds(0.05);
    EXPECT_FALSE(tool->mStartEffect);
    EXPECT_FLOAT_EQ(tool->mSelfEffect->transform().position().z, 4.5f);
    EXPECT_FLOAT_EQ(tool->mMoveEffect->transform().position().x, 0);
    seconds(0.6);  // delay 0.2 s and flight 0.3 s
    EXPECT_FLOAT_EQ(tool->mAttackedEffect->transform().position().x, 300);
    EXPECT_FLOAT_EQ(tool->mAttackedEffect->transform().position().z, 2);  // keeps its depth
    seconds(0.3);
    EXPECT_FLOAT_EQ(tool->mMoveEffect->transform().position().x, -1000);  // moved away after the hit
    seconds(2.0);
    EXPECT_FLOAT_EQ(tool->mAttackedEffect->transform().position().y, -1000);
}

TEST_F(EffectTestTool, ALoopStartsAtOnceAndAgainEveryPeriod) {
    tool->mRepeatPlay = true;
    tool->mRepeatTime = 1;
    seconds(0.05);
    EXPECT_EQ(tool->isPlayOver, 1);
    seconds(1.0);
    EXPECT_EQ(tool->isPlayOver, 1);  // due at 1 s and started again in the same frame
    EXPECT_FLOAT_EQ(tool->mMoveEffect->transform().position().x, 0);  // back at the start
}

TEST_F(EffectTestTool, AMissingEndNamesIt) {
    tool->mEndPos = {};
    engine::LogCapture log;
    tool->StartEffect();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "please check satrt pos or end pos!!!"));
}

}  // namespace

/*
 * Drives label counters, a blinking label and a digit-name helper, and checks the text, callbacks
 * and alpha they produce. A counter test calls Set() on an object that holds a label, installs
 * callbacks on the returned component and then advances the world by fixed frame lengths. The
 * callbacks go on after Set() has returned, so what they record comes from the frames that follow.
 * The digit-name test needs no world, as it only compares lists of strings.
 */
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "ui/widgets/sprites_name_tool.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_label_effect.h"
#include "ui/widgets/ui_label_number_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LabelCounters : public ::testing::Test {
protected:
    engine::GameObject& labelled(const char* name) {
        auto* go = engine::GameObject::create(name);
        label = go->addComponent<gui::UILabel>();
        return *go;
    }
    void frames(int n, double dt) { world.runFrames(n, dt); }

    engine::LogCapture log;
    engine::World world;
    gui::UILabel* label = nullptr;
};

// A total of 3 gives five callbacks about a second apart, at 0, 1, 2, 3 and 4 s. Zero is reported
// twice and onFinish belongs to the second zero, so the finish falls at 4 s and not at 3.
TEST_F(LabelCounters, SecondsCountdownShowsEachSecondAndFinishesWithTheFifthCallback) {
    auto& go = labelled("count");
    auto* c = ui::UILabelCountDown::Set(go, 3, "{ss}");
    std::vector<std::string> shown;
    int finishes = 0;
    double finishedAt = -1;
    c->onCountDown = [&](ui::UILabelCountDown&) { shown.push_back(label->text()); };
    c->onFinish = [&](ui::UILabelCountDown&) {
        ++finishes;
        finishedAt = world.time().realtimeSinceStartup();
    };
    frames(60, 0.1);  // 6 s of real time in 0.1 s frames
    EXPECT_EQ(shown, (std::vector<std::string>{"03", "02", "01", "00", "00"}));
    EXPECT_EQ(finishes, 1);
    EXPECT_NEAR(finishedAt, 4.0, 0.11);
    EXPECT_EQ(c->curSecs(), 0);
    EXPECT_FALSE(c->isRunning());
}

TEST_F(LabelCounters, ZeroTotalWritesZeroOnceAndNeverCallsBack) {
    auto& go = labelled("zero");
    int calls = 0;
    auto* c = ui::UILabelCountDown::Set(go, 0, "{ss}");
    c->onCountDown = [&](ui::UILabelCountDown&) { ++calls; };
    c->onFinish = [&](ui::UILabelCountDown&) { ++calls; };
    frames(20, 0.1);
    EXPECT_EQ(label->text(), "00");
    EXPECT_EQ(calls, 0);
}

TEST_F(LabelCounters, StopKeepsTheTargetSoRestartJumpsToTheRealRemainder) {
    auto& go = labelled("stop");
    auto* c = ui::UILabelCountDown::Set(go, 20, "{ss}");
    frames(10, 0.1);  // 1 s
    EXPECT_EQ(label->text(), "19");
    ui::UILabelCountDown::Stop(go);
    frames(50, 0.1);  // 5 s stopped
    EXPECT_EQ(label->text(), "19");
    // The target time still stands after Stop(), so the 1 s of running and the 5 s stopped both
    // count: 20 - 6 = 14. A countdown that resumed from its pause would still be near 19.
    ui::UILabelCountDown::Restart(go);
    frames(1, 0.1);
    EXPECT_EQ(label->text(), "14");
    EXPECT_TRUE(c->isRunning());
}

TEST_F(LabelCounters, MillisecondCountdownRunsOnRealTimeInSixtyFourBits) {
    // A device up for 30 days: 2.6e9 ms no longer fits 32 bits.
    world.time().advanceRealTime(30.0 * 86400.0);
    auto& go = labelled("milli");
    auto* c = ui::UILabelCountDown::Set(go, int64_t{1500}, "{ss}:{ms}", false);
    int finishes = 0;
    c->onFinish = [&](ui::UILabelCountDown&) { ++finishes; };
    frames(1, 0.02);
    EXPECT_EQ(label->text().substr(0, 3), "01:");
    EXPECT_LT(c->curMilliSecs(), 1500);
    EXPECT_GT(c->curMilliSecs(), 1400);
    frames(80, 0.02);  // 1.6 s more
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(label->text(), "00:00");
}

TEST_F(LabelCounters, CountdownIgnoresTheGameTimeScale) {
    auto& go = labelled("scale");
    ui::UILabelCountDown::Set(go, 5, "{ss}");
    world.time().setTimeScale(0);
    // Game time stands still at scale 0 while 2.1 s of real time pass: 5 - 2 = 3. The extra frame
    // keeps rounding in the sum of 0.1 steps from missing the 2 s mark.
    frames(21, 0.1);
    EXPECT_EQ(label->text(), "03");
}

TEST_F(LabelCounters, NumberScrollWaitsThenCountsToTheEndOverTheTotal) {
    auto& go = labelled("scroll");
    auto* s = ui::UILabelNumberScroll::Set(go, 0, 100, 1, 0.5f);
    int counts = 0;
    int finishes = 0;
    s->onCountUp = [&](ui::UILabelNumberScroll&) { ++counts; };
    s->onFinish = [&](ui::UILabelNumberScroll&) { ++finishes; };
    frames(5, 0.1);
    EXPECT_EQ(label->text(), "x0");
    EXPECT_EQ(counts, 0);
    frames(5, 0.1);  // 0.5 s into the count
    EXPECT_EQ(label->text(), "x50");
    frames(6, 0.1);
    EXPECT_EQ(label->text(), "x100");
    EXPECT_EQ(finishes, 1);
    EXPECT_NEAR(counts, 10, 1);  // one a frame from the end of the delay to the end
    EXPECT_FALSE(s->isRunning());
}

TEST_F(LabelCounters, ReusedNumberScrollCountsFromItsNewStart) {
    auto& go = labelled("reuse");
    ui::UILabelNumberScroll::Set(go, 0, 200, 0.2f, 0);
    frames(5, 0.1);
    EXPECT_EQ(label->text(), "x200");
    // The object already carries a finished scroll at 200. Half of the new second must give 50,
    // which fails if the old value or elapsed time is carried over.
    ui::UILabelNumberScroll::Set(go, 0, 100, 1, 0);
    frames(5, 0.1);
    EXPECT_EQ(label->text(), "x50");
}

TEST_F(LabelCounters, NumberScrollWithTheEndBelowTheStartShowsTheEndAndFinishes) {
    auto& go = labelled("down");
    auto* s = ui::UILabelNumberScroll::Set(go, 50, 10, 1, 0);
    int finishes = 0;
    s->onFinish = [&](ui::UILabelNumberScroll&) { ++finishes; };
    // Only 0.3 s of the 1 s total have passed. A steady count down from 50 would still show 38, so
    // 10 means the scroll went straight to its end.
    frames(3, 0.1);
    EXPECT_EQ(label->text(), "x10");
    EXPECT_EQ(finishes, 1);
}

TEST_F(LabelCounters, LabelBlinkPingPongsTheAlphaToOneFifth) {
    auto& go = labelled("blink");
    ui::UILabelEffect::LabelBlink(go);
    auto* tween = go.getComponent<gui::TweenAlpha>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->style(), gui::TweenStyle::PingPong);
    EXPECT_FLOAT_EQ(tween->to(), 0.2f);
    EXPECT_DOUBLE_EQ(tween->duration(), 1.0);
    // One second is one leg of the ping-pong. At a steady rate a frame changes alpha by 0.8 / 30,
    // about 0.027, so 0.03 tolerates one frame of offset.
    frames(30, 1.0 / 30);
    EXPECT_NEAR(label->alpha(), 0.2f, 0.03f);
    frames(30, 1.0 / 30);
    EXPECT_NEAR(label->alpha(), 1.0f, 0.03f);
}

TEST(SpritesNameTool, DigitNamesTable) {
    using ui::SpritesNameTool;
    using V = std::vector<std::string>;
    EXPECT_EQ(SpritesNameTool::GetNumStrings(25, "txt_vip_label"),
              (V{"txt_vip_label", "txt_vip_2", "txt_vip_5"}));
    // Zero yields its single digit and drops the label name that precedes the digits of 25.
    EXPECT_EQ(SpritesNameTool::GetNumStrings(0, "txt_vip_label"), (V{"txt_vip_0"}));
    EXPECT_EQ(SpritesNameTool::GetNumStrings(105, "", "bao_{0}"), (V{"bao_1", "bao_0", "bao_5"}));
    EXPECT_EQ(SpritesNameTool::GetNumStrings(7, "txt_+", "txt_{0}"), (V{"txt_+", "txt_7"}));
    engine::LogCapture log;
    // A negative number logs a message and is then split by its absolute value.
    EXPECT_EQ(SpritesNameTool::GetNumStrings(-7), (V{"txt_vip_7"}));
    EXPECT_TRUE(log.contains("Holy shit! Require positive value."));
}

}  // namespace

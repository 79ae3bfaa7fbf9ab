/*
 * Checks a bar that shows a value as a scale or a width, either at once or by scrolling through
 * several full turns. Values go in as a part and a total, and valueMin and valueMax map the ratio
 * to the size on screen. Animations advance only as the world is stepped, so the tests count
 * frames and callbacks to see when one wraps, finishes or is cut short. The last test covers the
 * preview drawn beside the current fill.
 */
#include "ui/widgets/experience_bar.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "script/animation_curve_manager.h"

#include <gtest/gtest.h>

namespace {

class ExperienceBarTest : public ::testing::Test {
protected:
    // The curve manager is a singleton that outlives the world, so it is cleared here to keep one
    // test's instance from reaching the next.
    ~ExperienceBarTest() override { script::AnimationCurveManager::clearInstance(); }

    // In Scale mode min and max are x scales, in Dimensions mode they are widths in units.
    ui::ExperienceBar& makeBar(ui::ExperienceBar::Mode mode, float min, float max) {
        auto* root = engine::GameObject::create("exp");
        exp = root->addComponent<ui::ExperienceBar>();
        auto* barGo = engine::GameObject::create("bar");
        barGo->transform().setParent(&root->transform());
        bar = barGo->addComponent<gui::UISprite>();
        auto* fullGo = engine::GameObject::create("full");
        fullGo->transform().setParent(&root->transform());
        full = fullGo->addComponent<gui::UISprite>();
        exp->bar = bar;
        exp->fullBar = full;
        exp->mode = mode;
        exp->valueMin = min;
        exp->valueMax = max;
        return *exp;
    }
    float scaleX() const { return bar->transform().localScale().x; }

    engine::LogCapture log;
    engine::World world;
    ui::ExperienceBar* exp = nullptr;
    gui::UISprite* bar = nullptr;
    gui::UISprite* full = nullptr;
};

TEST_F(ExperienceBarTest, SetValueScalesAndShowsTheFullBarAboveThirtyPercent) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Scale, 0, 1);
    e.setValue(3, 10);
    EXPECT_FLOAT_EQ(scaleX(), 0.3f);
    EXPECT_FLOAT_EQ(e.currentRatio(), 0.3f);
    // The full bar is hidden at exactly 0.3 and appears only above it, as 4 of 10 shows. A ratio
    // over 1, such as 15 of 10, is held at 1.
    EXPECT_EQ(full->transform().localScale().x, 0);
    e.setValue(4, 10);
    EXPECT_EQ(full->transform().localScale().x, 1);
    e.setValue(15, 10);
    EXPECT_FLOAT_EQ(scaleX(), 1);
    e.setValue(int64_t{5}, int64_t{0});  // a total of 0 is a full bar
    EXPECT_FLOAT_EQ(scaleX(), 1);
}

// The range 0 to 5 turns the ratio into the width before rounding: 2.5 becomes 2 and 3.5 becomes
// 4. Rounding halves up would give 3 for the first.
TEST_F(ExperienceBarTest, DimensionsRoundHalvesToEven) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Dimensions, 0, 5);
    e.setValue(2.5f, 5.0f);  // 2.5 units
    EXPECT_EQ(bar->width(), 2);
    EXPECT_EQ(full->width(), 2);
    e.setValue(3.5f, 5.0f);
    EXPECT_EQ(bar->width(), 4);
}

TEST_F(ExperienceBarTest, ScrollAcrossTwoWrapsCallsBackTwiceAndEndsOnTheFinalFill) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Scale, 0, 1);
    e.setValue(0, 10);
    int wraps = 0;
    int finishes = 0;
    double finishedAt = -1;
    e.onUpdate = [&](ui::ExperienceBar&) { ++wraps; };
    e.onAnimFinish = [&](ui::ExperienceBar&) {
        ++finishes;
        finishedAt = world.time().time();
    };
    // Two turns and a final fill of 20 / 100 make 2.2 bar lengths, finished after about 1.76 s;
    // the 2 s of frames below cover that. The onUpdate callback counts turns, not frames.
    e.scrollTo(int64_t{20}, int64_t{100}, 2, 0);
    EXPECT_TRUE(e.running());
    world.runFrames(200, 0.01);
    EXPECT_EQ(wraps, 2);
    EXPECT_EQ(finishes, 1);
    EXPECT_NEAR(finishedAt, 1.76, 0.02);
    EXPECT_FLOAT_EQ(scaleX(), 0.2f);
    EXPECT_FALSE(e.running());
}

// One turn from 0 to a ratio of 0 ends exactly on the wrap point. The bar must look full right
// before the end and then drop to empty, and that drop does not count as a wrap.
TEST_F(ExperienceBarTest, ExactlyOneWrapIsFullOnTheLastFrameAndEndsEmptyWithoutAWrap) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Scale, 0, 1);
    e.setValue(0, 10);
    int wraps = 0;
    float lastBeforeFinish = -1;
    e.onUpdate = [&](ui::ExperienceBar&) { ++wraps; };
    e.scrollTo(0.0f, 10.0f, 1, 0);
    // Steps one frame at a time and samples the scale before each, so the last sample is the fill
    // just before the finishing frame. The cap of 100 keeps a scroll that never ends from hanging
    // the test.
    for (int i = 0; i < 100 && e.running(); ++i) {
        lastBeforeFinish = scaleX();
        world.runFrames(1, 0.01);
    }
    EXPECT_EQ(wraps, 0);
    EXPECT_GT(lastBeforeFinish, 0.95f);
    EXPECT_FLOAT_EQ(scaleX(), 0);
}

TEST_F(ExperienceBarTest, SetValueDuringAnAnimationStopsItWithoutAFinish) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Scale, 0, 1);
    int finishes = 0;
    e.onAnimFinish = [&](ui::ExperienceBar&) { ++finishes; };
    e.scrollTo(1.0f, 2.0f, 0, 0);
    world.runFrames(5, 0.01);
    e.setValue(1, 10);
    // Runs far past the cancelled scroll's length, so a late finish or a write over the 0.1 would
    // show up.
    world.runFrames(100, 0.01);
    EXPECT_EQ(finishes, 0);
    EXPECT_FLOAT_EQ(scaleX(), 0.1f);
}

TEST_F(ExperienceBarTest, ZeroTotalOrRangeShowsWithoutDividing) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Scale, 0, 1);
    int finishes = 0;
    e.onAnimFinish = [&](ui::ExperienceBar&) { ++finishes; };
    e.scrollTo(int64_t{3}, int64_t{0}, 0, 0);  // a total of 0 travels to a full bar
    world.runFrames(100, 0.01);
    EXPECT_EQ(finishes, 1);
    EXPECT_FLOAT_EQ(scaleX(), 1);

    // With equal limits the range is 0, so the ratio is reported as 0 instead of being divided
    // out, and the bar takes the one size there is, 0.5.
    e.valueMin = e.valueMax = 0.5f;  // no range: the end state at once, no animation
    e.scrollTo(1.0f, 2.0f, 1, 0);
    EXPECT_FALSE(e.running());
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
    EXPECT_EQ(e.currentRatio(), 0);
    e.setProspective(1.0f, 0.0f, false);  // Scale mode: no preview, nothing divided
}

TEST_F(ExperienceBarTest, ProspectiveStartsAtTheFillEndAndPulses) {
    auto& e = makeBar(ui::ExperienceBar::Mode::Dimensions, 10, 210);
    auto* previewGo = engine::GameObject::create("preview");
    auto* preview = previewGo->addComponent<gui::UISprite>();
    e.prospectiveBar = preview;
    // Placed before the preview is requested, because the preview takes its position from the bar.
    bar->transform().setLocalPosition({-100, 5, 0});
    e.setValue(1, 4);  // 10 + 50 = 60 wide
    ASSERT_EQ(bar->width(), 60);

    // The preview starts 50 units into the bar, the filled part without the minimum width of 10,
    // and keeps the bar's y. Its width is 10 + 0.5 * 200 = 110.
    e.setProspective(50, 100, false);
    EXPECT_EQ(preview->transform().localPosition().x, -100 + 50);
    EXPECT_EQ(preview->transform().localPosition().y, 5);
    EXPECT_EQ(preview->width(), 110);
    auto* pulse = previewGo->getComponent<gui::TweenAlpha>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->style(), gui::TweenStyle::PingPong);
    EXPECT_EQ(pulse->from(), 0);
    EXPECT_EQ(pulse->to(), 1);

    // With true the current ratio is added to the new one: 10 + (0.25 + 0.5) * 200 = 160.
    e.setProspective(50, 100, true);
    EXPECT_EQ(preview->width(), 160);

    e.closeProspective();
    EXPECT_EQ(preview->alpha(), 0);
    EXPECT_FALSE(previewGo->activeSelf());
}

}  // namespace

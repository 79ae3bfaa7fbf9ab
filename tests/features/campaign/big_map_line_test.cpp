// Dotted map lines: even spacing that stops short of the end, the failure of a curve too short
// for its first dot, refused spacings, step counts of one and none, and the reveal on a driven
// clock with and without the pop.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/big_map_line.h"

namespace {

using engine::Vec3;
using features::campaign::Bezier;
using features::campaign::BigMapLine;

// The control points are doubled at the ends, so x runs as length * (3t² - 2t³), not evenly in t:
// at length 100, t = 0.25 gives about 15.6, not 25. Equal steps of t would therefore not pass as
// equal spacing.
Bezier straight(float length) {
    Bezier b;
    b.set({0, 0, 0}, {0, 0, 0}, {length, 0, 0}, {length, 0, 0});
    return b;
}

// The count is left open because the offset lets a gap be 19 to 21: gaps of 19 put six dots at 0
// to 95, gaps of 21 put five at 0 to 84.
TEST(LinePath, EvenSpacingStopsShortOfTheEnd) {
    auto path = BigMapLine::sameDistancePath(straight(100), 20, 1);
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 2u);
    EXPECT_EQ((*path)[0].x, 0);
    for (size_t i = 1; i < path->size(); ++i) {
        const float d = Vec3::distance((*path)[i - 1], (*path)[i]);
        EXPECT_NEAR(d, 20, 1) << i;
    }
    EXPECT_LT(path->back().x, 100);
    EXPECT_LT(100 - path->back().x, 20 + 1);
}

// A curve of length 5 has no point at even the smallest accepted gap, 20 - 1 = 19. The text is
// matched with its runs of spaces.
TEST(LinePath, ACurveTooShortForItsFirstDotFailsWithTheBounds) {
    engine::LogCapture capture;
    EXPECT_FALSE(BigMapLine::sameDistancePath(straight(5), 20, 1));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "big map line path not found.    lbound : 1    ubound : 1"))
        << capture.text();
}

// With the spacing equal to its offset, the smallest accepted gap is 1 - 1 = 0, so a next dot
// could lie on the one before it. Equality is therefore refused as well.
TEST(LinePath, ASpacingNotAboveItsOffsetIsRefusedWithoutHanging) {
    engine::LogCapture capture;
    EXPECT_FALSE(BigMapLine::sameDistancePath(straight(100), 0, 1));
    EXPECT_FALSE(BigMapLine::sameDistancePath(straight(100), 1, 1));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "is not above its offset"));
}

TEST(LinePath, StepCounts) {
    Bezier b;  // control points a third apart: evenly parameterised
    b.set({0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {90, 0, 0});
    EXPECT_TRUE(BigMapLine::stepsPath(b, 0).empty());
    EXPECT_TRUE(BigMapLine::stepsPath(b, -2).empty());
    auto one = BigMapLine::stepsPath(b, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 0);
    // Both ends count as steps here, unlike the even spacing above: four steps lie at t = 0, 1/3,
    // 2/3 and 1, which is x = 0, 30, 60 and 90.
    auto four = BigMapLine::stepsPath(b, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_FLOAT_EQ(four[1].x, 30);
    EXPECT_FLOAT_EQ(four[3].x, 90);
}

class LineReveal : public ::testing::Test {
protected:
    LineReveal() {
        auto* dotGo = engine::GameObject::create("Dot");
        // A scale other than 1 lets the tests tell the template's scale from a default one.
        dotGo->transform().setLocalScale({2, 2, 2});
        dot = dotGo->addComponent<features::campaign::BigMapLineItem>();
        dotGo->setActive(false);
        line = engine::GameObject::create("BigmapLine0To10101")->addComponent<BigMapLine>();
        line->dotTemplate = engine::Ref<features::campaign::BigMapLineItem>(dot);
        line->onLineDrawn = [this](BigMapLine&) { ++drawn; };
        line->SetLine(20, 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {100, 0, 0});
        world.step(0.01);  // the line starts
    }
    engine::World world;
    features::campaign::BigMapLineItem* dot = nullptr;
    BigMapLine* line = nullptr;
    int drawn = 0;
};

// With a delay of 0.3 and an interval of 0.15 the dots are due at 0.3, 0.45, 0.6 s and so on. The
// checks fall at 0.25, 0.35, 0.4 and 0.5 s, to either side of the first two.
TEST_F(LineReveal, DotsAppearAtTheDelayPlusTheirIntervalsAndPop) {
    ASSERT_TRUE(line->Show(0.3, 0.15));
    const int total = line->totalSteps();
    ASSERT_GE(total, 4);
    world.step(0.25);
    EXPECT_TRUE(line->dots().empty());
    world.step(0.1);  // 0.35 s: the first dot
    ASSERT_EQ(line->dots().size(), 1u);
    world.step(0.05);
    EXPECT_GT(line->dots()[0]->transform().localScale().x, 2.0f) << "popping";
    EXPECT_EQ(line->dots().size(), 1u);
    world.step(0.1);  // 0.5 s: the second
    EXPECT_EQ(line->dots().size(), 2u);
    // Four more seconds are ample: a length of 100 holds at most six dots, the last due at 0.3 + 5
    // * 0.15 = 1.05 s.
    for (int i = 0; i < 40; ++i) world.step(0.1);
    EXPECT_EQ(static_cast<int>(line->dots().size()), total);
    EXPECT_EQ(line->dots()[0]->transform().localScale().x, 2.0f) << "back to the template's scale";
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(line->Show(0, 0)) << "a line is shown once";
}

TEST_F(LineReveal, IntervalZeroPlacesEveryDotInOneUpdateWithoutThePop) {
    ASSERT_TRUE(line->Show(0));
    world.step(0.02);
    EXPECT_EQ(static_cast<int>(line->dots().size()), line->totalSteps());
    // The scale is read right after the step that places the dots, when a pop would still be under
    // way.
    for (const auto& d : line->dots()) EXPECT_EQ(d->transform().localScale().x, 2.0f);
    EXPECT_EQ(drawn, 1);
}

TEST_F(LineReveal, AFailedLineLeavesNoDotsAndNeverReportsDrawn) {
    engine::LogCapture capture;
    // Replaces the fixture's line of length 100 before it is shown; at length 5 no second dot
    // fits. The step after the refused Show gives late dots or a late callback the chance to
    // appear.
    line->SetLine(20, 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(line->Show(0));
    world.step(0.1);
    EXPECT_TRUE(line->dots().empty());
    EXPECT_EQ(drawn, 0);
}

}  // namespace

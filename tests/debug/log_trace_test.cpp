// The log overlay: the switching gesture as a table of steps, the kept lines trimmed together,
// nothing drawn while hidden or while the server keeps debugging off, and the byte counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_data.h"
#include "debug/log_trace.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"

namespace {

using D = ui::UIGesture::Directions;
using debug::LogTrace;

class LogTraceTest : public ::testing::Test {
protected:
    LogTraceTest() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        trace = engine::GameObject::create("LogTrace")->addComponent<LogTrace>();
        world.step(1.0 / 30);
    }
    ~LogTraceTest() override { engine::resetAllServices(); }

    // A press, drags in the given directions, then a slide.
    void gesture(const std::vector<D>& drags, D slide) {
        engine::GameObject& go = *trace->gameObject();
        trace->onPress(go, true);
        for (D d : drags) trace->advanceGesture(d);
        trace->onSlide(go, slide, {0, -300});
    }

    engine::World world;
    LogTrace* trace = nullptr;
};

TEST_F(LogTraceTest, TheGestureShowsAndHidesAndEverySecondShowingSwitchesStacks) {
    const D full[] = {D::Right, D::Left, D::Down};
    const std::vector<D> sequence(std::begin(full), std::end(full));
    const struct {
        bool log, stack;
    } after[] = {{true, false}, {false, false}, {true, true}, {false, true}, {true, true},
                 {false, true}, {true, false}};
    for (const auto& expected : after) {
        gesture(sequence, D::Down);
        EXPECT_EQ(LogTrace::show_log, expected.log);
        EXPECT_EQ(LogTrace::show_stack, expected.stack);
    }
}

TEST_F(LogTraceTest, AWrongOrIncompleteGestureDoesNothing) {
    const struct {
        std::vector<D> drags;
        D slide;
    } cases[] = {
        {{D::Right, D::Up, D::Left, D::Down}, D::Down},  // a failed step stays failed
        {{D::Right, D::Left}, D::Down},                  // never went down
        {{D::Left, D::Right, D::Down}, D::Down},         // wrong first step
        {{D::Right, D::Left, D::Down}, D::Up},           // the slide must go down
        {{D::Right, D::Right, D::Unsure, D::Left, D::Left}, D::Down},
    };
    for (const auto& c : cases) {
        gesture(c.drags, c.slide);
        EXPECT_FALSE(LogTrace::show_log);
    }
    // Repeats of a direction and unsure moves do not break a good gesture.
    gesture({D::Right, D::Right, D::Unsure, D::Left, D::Down, D::Down}, D::Down);
    EXPECT_TRUE(LogTrace::show_log);
}

TEST_F(LogTraceTest, LinesAreTrimmedTogetherAndDrawnOnlyWhileShownAndAllowed) {
    LogTrace::max_logs = 3;
    for (int i = 1; i <= 5; ++i) engine::Log::write(i == 4 ? engine::LogLevel::Error : engine::LogLevel::Info,
                                                    "line " + std::to_string(i), "at frame " + std::to_string(i));
    EXPECT_EQ(trace->conditions(), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    EXPECT_EQ(trace->logTypes(), (std::vector<LogTrace::LogType>{LogTrace::Log, LogTrace::Error, LogTrace::Log}));

    EXPECT_TRUE(trace->drawPass(640).empty());  // hidden: lines are kept, nothing drawn
    LogTrace::show_log = true;
    EXPECT_TRUE(trace->drawPass(640).empty());  // the server keeps debugging off
    app::PlayerData::Instance().isDebugOpen = true;
    auto drawn = trace->drawPass(640);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].text, "line 4");
    EXPECT_EQ(drawn[1].style, &trace->styleE);
    EXPECT_FLOAT_EQ(drawn[2].y, 2.0f * trace->styleD.fontSize);
    LogTrace::show_stack = true;
    drawn = trace->drawPass(640);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[1].text, "at frame 3");
    EXPECT_FLOAT_EQ(trace->height(), 6.0f * trace->styleD.fontSize);
}

TEST(MemLog, CompressBoundaries) {
    const struct {
        uint32_t bytes;
        const char* text;
    } cases[] = {{0, "0"},         {999, "999"},        {1000, "0.98K"},        {10239, "10.00K"},
                 {10240, "10.0K"}, {1048575, "1024.0K"}, {1048576, "1.00M"},     {10485759, "10.00M"},
                 {10485760, "10.0M"}};
    for (const auto& c : cases) EXPECT_EQ(debug::MemLog::compress(c.bytes), c.text) << c.bytes;
}

}  // namespace

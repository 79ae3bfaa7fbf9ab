// The barrage on a driven clock with a seeded generator: the entering and leaving split, one
// line per interval up to the cap, lines jumping the queue, a refilling callback, and a line
// too tall for the band waiting instead of drawing from an empty range.
#include <gtest/gtest.h>

#include <random>

#include "features/chat/barrage.h"

namespace {

using features::chat::Barrage;

std::vector<Barrage::BarrageData> lines(int n, const std::string& prefix = "line ") {
    std::vector<Barrage::BarrageData> out;
    for (int i = 0; i < n; ++i) out.push_back({prefix + std::to_string(i)});
    return out;
}

TEST(Barrage, TimingSplitCapQueueAndRefill) {
    const auto [enter, rest] = Barrage::timing(100, 10);
    EXPECT_DOUBLE_EQ(enter, 100.0 / 740 * 10);
    EXPECT_DOUBLE_EQ(rest, 640.0 / 740 * 10);

    std::mt19937 random(7);
    Barrage barrage(random, [](const Barrage::BarrageData&) { return engine::Vec2{100, 1}; });
    barrage.init(320, -320, 0.1, 3);
    barrage.SetData(lines(5), 0.1, nullptr);
    barrage.JumpQueue(lines(2, "first "), 0.1, nullptr);
    barrage.Update(0.01);  // the first line goes at once
    ASSERT_EQ(barrage.lines().size(), 1u);
    EXPECT_EQ(barrage.lines()[0].data.Content, "first 0");
    for (int i = 0; i < 5; ++i) barrage.Update(0.1);
    EXPECT_EQ(barrage.entering(), 3);  // the cap
    EXPECT_EQ(barrage.queue().size(), 4u);
    EXPECT_EQ(barrage.queue().front().Content, "line 1");  // "first 0", "first 1", "line 0" entering

    int refills = 0;
    barrage.Clear();
    barrage.SetData({}, 0.1, [&](Barrage& b) {
        if (refills++ == 0) b.SetData(lines(1, "again "), 0.1, nullptr);
    });
    barrage.Update(0.1);
    EXPECT_EQ(barrage.queue().size(), 1u);
    barrage.Update(0.1);
    barrage.Update(0.1);
    barrage.Update(0.1);  // the refill's own callback is none: nothing more is asked
    EXPECT_EQ(refills, 1);
}

TEST(Barrage, ALineTooTallForTheBandWaits) {
    std::mt19937 random(7);
    Barrage barrage(random, [](const Barrage::BarrageData&) { return engine::Vec2{80, 60}; });
    barrage.init(320, 280, 0.1, 20);  // 40 high; the line needs 60
    EXPECT_EQ(barrage.findHeight(30), Barrage::kNoHeight);
    barrage.SetData(lines(1), 0.1, nullptr);
    for (int i = 0; i < 5; ++i) barrage.Update(0.1);
    EXPECT_TRUE(barrage.lines().empty());
    EXPECT_EQ(barrage.queue().size(), 1u);
}

TEST(Barrage, HeightsOfEnteringLinesDoNotOverlap) {
    std::mt19937 random(11);
    Barrage barrage(random, [](const Barrage::BarrageData&) { return engine::Vec2{300, 40}; });
    barrage.init(320, -320, 0.05, 20);
    barrage.SetData(lines(8), 0.05, nullptr);
    for (int i = 0; i < 10; ++i) barrage.Update(0.05);
    const auto& shown = barrage.lines();
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const bool apart = shown[a].mTop() <= shown[b].mBottom() || shown[b].mTop() <= shown[a].mBottom() ||
                               shown[a].mTop() == shown[b].mTop();
            EXPECT_TRUE(apart) << a << " " << b;
        }
}

}  // namespace

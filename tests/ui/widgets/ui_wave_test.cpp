/*
 * Feeds offsets into a wave widget and reads the result from its filled vertices or directly from
 * its sample ring. Each sample enters the ring at index 0 and pushes older ones along, so a value
 * set on currentOffset travels across the strips as the world steps. The geometry has to be
 * refilled with updateGeometry before the vertices are read. A controller on the same object can
 * supply currentOffset itself.
 */
#include "ui/widgets/ui_wave.h"

#include "widget_fixture.h"

#include <stdexcept>

namespace {

using ui::UIWave;

class Wave : public widgettest::WidgetTest {
protected:
    UIWave* wave() {
        auto* w = make("Wave")->addComponent<UIWave>();
        w->setAtlas(atlas());
        w->setSpriteName("b");
        w->setPivot(gui::Pivot::BottomLeft);
        // With the default 20 splits, a width of 100 gives strips 5 wide.
        w->setDimensions(100, 16);
        return w;
    }
};

TEST_F(Wave, SamplesTravelFromTheLeftEdgeToTheRight) {
    UIWave* w = wave();
    w->currentOffset = 5;
    world.step(0.05);  // starts with a flat ring, then takes the first sample
    w->currentOffset = 0;
    w->updateGeometry();
    const auto& g = w->geometry();
    ASSERT_EQ(g.verts.size(), 80u);
    EXPECT_EQ(g.verts[0], engine::Vec3(0, 5, 0));    // strip 0's left edge, lifted
    EXPECT_EQ(g.verts[1], engine::Vec3(0, 21, 0));
    EXPECT_EQ(g.verts[3], engine::Vec3(5, 0, 0));    // its right edge is still flat
    // "b" is (50, 50, 16, 16) in the 100 x 200 texture; each strip shows its share.
    EXPECT_NEAR(g.uvs[3].x, 0.5f + 0.16f / 20, 1e-6);
    // The lifted sample moves from index 0 to index 20, the last strip's right edge, while zeros
    // fill in behind it.
    for (int i = 0; i < 20; ++i) world.step(0.05);
    w->updateGeometry();
    EXPECT_FLOAT_EQ(w->geometry().verts[79].y, 5);  // the right edge after 20 more samples
    EXPECT_FLOAT_EQ(w->geometry().verts[0].y, 0);
}

TEST_F(Wave, OneSamplePerFrameWithTheRemainderCarried) {
    UIWave* w = wave();
    world.step(0.001);
    w->currentOffset = 1;
    // A sample is due every 0.05, so 0.2 covers four: one is taken now and 0.15 stays owed.
    world.step(0.2);  // one sample only
    w->currentOffset = 2;
    world.step(0.001);
    world.step(0.001);
    world.step(0.001);
    world.step(0.001);  // 0.15 carried: three more samples, then none
    const auto& ring = *w->offsets();
    EXPECT_EQ(ring[0], 2);
    EXPECT_EQ(ring[2], 2);
    EXPECT_EQ(ring[3], 1);
    // Three samples of 2 and one of 1 fill indices 0 to 3; index 4 still holds the flat start.
    EXPECT_EQ(ring[4], 0);
}

TEST_F(Wave, SplitsRestartAFlatRing) {
    UIWave* w = wave();
    world.step(0.05);
    for (int bad : {0, -3}) {
        w->setSplits(bad);
        EXPECT_EQ(w->splits(), 20);
    }
    w->setSplits(10);
    // Ten strips have eleven edges, and neighbours share one, so the ring holds one sample more
    // than there are strips.
    ASSERT_EQ(w->offsets()->length(), 11);
    w->updateGeometry();
    EXPECT_EQ(w->geometry().quadCount(), 10);
}

TEST_F(Wave, RingReadsNewestFirst) {
    UIWave::_FlushData<float> ring(3);
    // The fourth add overwrites the oldest value, 1, since the capacity is 3.
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) ring.add(v);
    EXPECT_EQ(ring[0], 4);
    EXPECT_EQ(ring[1], 3);
    EXPECT_EQ(ring[2], 2);
    EXPECT_THROW(ring[3], std::out_of_range);
    EXPECT_THROW(ring[-1], std::out_of_range);
}

TEST_F(Wave, ControllerPlaysHalfSineBumpsAndCarriesTheOvershoot) {
    UIWave* w = wave();
    auto* c = w->gameObject()->addComponent<ui::UIWaveController>();
    c->waves = {{12, 0.5f}};
    // The bump has height 12 and lasts 0.5, so it peaks at 0.25 and is back to 0 at 0.5. The next
    // peak comes 0.25 later, with no step lost between bumps.
    const float expected[] = {0, 12, 0, 12};
    for (float e : expected) {
        world.step(0.25);
        EXPECT_NEAR(w->currentOffset, e, 1e-4);
    }
    auto* idle = make("Idle")->addComponent<ui::UIWaveController>();
    world.step(0.25);
    // With no waves to play, the timer is NaN and begin() reports false.
    EXPECT_TRUE(std::isnan(idle->timer()));
    EXPECT_FALSE(idle->begin());
}

}  // namespace

/*
 * Checks the meshes of a circle, a ring and a six-valued hexagon, along with the size and colour
 * rules of the circle. Expected points of the circle and the ring come from a polar helper with
 * angles counter-clockwise from the x axis. Both take their widget size from the outer radius when
 * the geometry is updated, so width and height are read after that call.
 */
#include "gui/panel.h"
#include "ui/widgets/ui_hexagon.h"
#include "ui/widgets/ui_sprite_circle.h"
#include "widget_fixture.h"

#include <cmath>

namespace {

using engine::Vec3;

class RadialWidgets : public widgettest::WidgetTest {
protected:
    template <typename W>
    W* widget() {
        auto* w = make("Radial")->addComponent<W>();
        // The condition depends on W, so for the hexagon the branch is not instantiated and its
        // type needs no atlas or sprite name methods.
        if constexpr (!std::is_same_v<W, ui::UIHexagon>) {
            w->setAtlas(atlas());
            w->setSpriteName("mask");
        }
        return w;
    }
    static Vec3 at(float r, float degrees) {
        const float a = degrees * 3.14159265f / 180;
        return {r * std::cos(a), r * std::sin(a), 0};
    }
    static void expectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
};

TEST_F(RadialWidgets, DefaultCircleIsAHexagonOfTwoQuadsAndSizesTheWidget) {
    auto* c = widget<ui::UISpriteCircle>();
    c->setDimensions(10, 10);
    c->updateGeometry();
    const auto& g = c->geometry();
    ASSERT_EQ(g.verts.size(), 8u);
    // Point n lies at 60 * n degrees. The quads join rim points without a centre vertex, which
    // takes (6 - 2) / 2 = 2 of them.
    const float order[8] = {120, 180, 240, 60, 60, 240, 300, 0};  // p2 p3 p4 p1, p1 p4 p5 p0
    for (int i = 0; i < 8; ++i) expectNear(g.verts[i], at(100, order[i]));
    EXPECT_EQ(c->width(), 200);
    EXPECT_EQ(c->height(), 200);
    // Every quad shows the inner rectangle (20, 30, 20, 20) of "mask".
    EXPECT_NEAR(g.uvs[4].x, 0.2f, 1e-6);
    EXPECT_NEAR(g.uvs[4].y, 0.75f, 1e-6);
    EXPECT_NEAR(g.uvs[5].y, 0.85f, 1e-6);
    EXPECT_NEAR(g.uvs[6].x, 0.4f, 1e-6);
}

TEST_F(RadialWidgets, CircleCountIsEvenAndRadiusIsTruncatedForTheSize) {
    auto* c = widget<ui::UISpriteCircle>();
    // Odd counts drop to the even number below, but 5 becomes 6 and not 4.
    for (auto [in, out] : {std::pair{5, 6}, {33, 32}, {7, 6}, {9, 8}}) {
        c->setCount(in);
        EXPECT_EQ(c->Count(), out);
    }
    c->setCount(32);
    c->setRadius(50.9f);
    c->updateGeometry();
    EXPECT_EQ(c->geometry().quadCount(), 15);
    // The radius is truncated before doubling, 50 * 2, while the vertices keep 50.9.
    EXPECT_EQ(c->width(), 100);
    expectNear(c->geometry().verts.back(), at(50.9f, 0));
}

TEST_F(RadialWidgets, RingSegmentsCloseAtTheStart) {
    auto* r = widget<ui::UISpriteRing>();
    r->updateGeometry();
    const auto& g = r->geometry();
    // Sixteen segments of 22.5 degrees put the last one at vertex 15 * 4 = 60; its far edge must
    // return to point 0 to close the ring.
    ASSERT_EQ(g.quadCount(), 16);
    // The last segment: i(15), i(0), o(0), o(15).
    expectNear(g.verts[60], at(80, 337.5f));
    expectNear(g.verts[61], at(80, 0));
    expectNear(g.verts[62], at(100, 0));
    expectNear(g.verts[63], at(100, 337.5f));
    EXPECT_EQ(r->width(), 200);
}

TEST_F(RadialWidgets, OwnColourIgnoresThePanelAlpha) {
    auto* parent = make("Panel");
    parent->addComponent<gui::UIPanel>()->setAlpha(0.5f);
    auto* c = engine::GameObject::create("Circle", parent)->addComponent<ui::UISpriteCircle>();
    c->setAtlas(atlas());
    c->setSpriteName("mask");
    c->setColor({1, 0, 0, 0.6f});
    c->updateGeometry();
    ASSERT_FALSE(c->geometry().cols.empty());
    // Multiplying in the panel's alpha would give 0.3.
    EXPECT_EQ(c->geometry().cols[0], engine::Color(1, 0, 0, 0.6f));

    c->setSpriteName("missing");
    c->updateGeometry();
    EXPECT_FALSE(c->hasVertices());
}

TEST_F(RadialWidgets, HexagonDrawsItsSixTrianglesWithAMirroredTexture) {
    auto* h = widget<ui::UIHexagon>();
    h->setValue6({20, 10, 20, 10, 20, 10});
    h->updateGeometry();
    const auto& g = h->geometry();
    ASSERT_EQ(g.verts.size(), 12u);
    // Corners go counter-clockwise from the top in 60 degree steps, at the distance of their
    // value: c1 is 10 * (-sin 60, cos 60) = (-8.66, 5).
    expectNear(g.verts[0], {0, 0, 0});
    expectNear(g.verts[1], {0, 20, 0});                          // c0 up
    expectNear(g.verts[2], {-10 * 0.8660254f, 5, 0});            // c1 upper left
    expectNear(g.verts[3], {-20 * 0.8660254f, -10, 0});          // c2 lower left
    expectNear(g.verts[11], {0, 20, 0});                         // the last quad closes at c0
    EXPECT_EQ(g.uvs[2], engine::Vec2(1, 1));                     // mirrored
    EXPECT_EQ(g.uvs[0], engine::Vec2(0.5f, 0.5f));

    // Rebuilding first makes sure nothing is pending, so hasChanged() below reports on setValue6()
    // alone. Five values are rejected whole and the old 20 stays.
    h->updateGeometry();
    h->setValue6({1, 2, 3, 4, 5});  // ignored, and nothing to refill
    EXPECT_FALSE(h->hasChanged());
    EXPECT_EQ(h->value6()[0], 20);
}

}  // namespace

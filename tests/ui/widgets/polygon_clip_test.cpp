/*
 * Checks the vertices and UVs of widgets that cut a texture to a regular polygon or to flower
 * petals. Tests make a textured widget of a given size, change its sides, phase or number of sides
 * to draw, rebuild the geometry and compare corners. Polygon corners go clockwise from the top,
 * and a quad normally covers two neighbouring sectors with the centre and three corners.
 */
#include "engine/render/texture.h"
#include "ui/widgets/ui_widget_polygon_clip.h"
#include "widget_fixture.h"

#include <cmath>
#include <memory>

namespace {

using engine::Vec3;

class PolygonClip : public widgettest::WidgetTest {
protected:
    template <typename W>
    W* widget(int w, int h) {
        auto* x = make("Clip")->addComponent<W>();
        x->setDimensions(w, h);
        x->setMainTexture(std::make_shared<engine::Texture2D>(8, 8));
        return x;
    }
    static void expectNear(Vec3 v, float x, float y) {
        EXPECT_NEAR(v.x, x, 1e-3f);
        EXPECT_NEAR(v.y, y, 1e-3f);
    }
};

TEST_F(PolygonClip, DefaultHexagonHasACornerUpAndTheTextureFollows) {
    auto* p = widget<ui::UITexturePolygonClip>(100, 100);
    p->updateGeometry();
    const auto& g = p->geometry();
    // Six sectors make three quads: centre, 0, 60 and 120 degrees, then centre, 120, 180 and 240,
    // so index 6 is the bottom corner.
    ASSERT_EQ(g.verts.size(), 12u);
    expectNear(g.verts[0], 0, 0);
    expectNear(g.verts[1], 0, 50);
    expectNear(g.verts[2], 50 * std::sin(1.0471976f), 25);
    expectNear(g.verts[3], 50 * std::sin(1.0471976f), -25);
    expectNear(g.verts[6], 0, -50);  // the bottom corner
    for (size_t i = 0; i < g.verts.size(); ++i) {
        EXPECT_NEAR(g.uvs[i].x, g.verts[i].x / 100 + 0.5f, 1e-5f);
        EXPECT_NEAR(g.uvs[i].y, g.verts[i].y / 100 + 0.5f, 1e-5f);
    }
}

TEST_F(PolygonClip, SectorCountsAndDegenerateShapes) {
    struct Case {
        int sides, toDraw;
        size_t verts;
    };
    // Three sectors need two quads and five need three, hence 8 and 12 vertices. Ten is cut to the
    // six that exist, while two sides, or two to draw, give nothing.
    const Case cases[] = {{6, 3, 8}, {6, 10, 12}, {2, 6, 0}, {6, 2, 0}, {5, 5, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sides) + " of " + std::to_string(c.toDraw));
        auto* p = widget<ui::UITexturePolygonClip>(100, 100);
        p->setSides(c.sides);
        p->setSidesToDraw(c.toDraw);
        p->updateGeometry();
        EXPECT_EQ(p->geometry().verts.size(), c.verts);
    }
    // Three of six: the right half down to the bottom corner, the last quad closed by the
    // centre.
    auto* half = widget<ui::UITexturePolygonClip>(100, 100);
    half->setSidesToDraw(3);
    half->updateGeometry();
    const auto& v = half->geometry().verts;
    expectNear(v[6], 0, -50);
    expectNear(v[7], 0, 0);
}

TEST_F(PolygonClip, SquareTurnedByPhaseAndStretchedToTheEllipse) {
    auto* p = widget<ui::UITexturePolygonClip>(200, 100);
    p->setSides(4);
    p->setSidesToDraw(4);
    p->setPhase(45);
    p->updateGeometry();
    const auto& v = p->geometry().verts;
    ASSERT_EQ(v.size(), 8u);
    // The corner is placed at 45 degrees on a unit circle and then scaled by half the width and
    // half the height, 100 and 50.
    expectNear(v[1], 100 * 0.70710678f, 50 * 0.70710678f);
    expectNear(v[2], 100 * 0.70710678f, -50 * 0.70710678f);
}

TEST_F(PolygonClip, FlowerPetalsAndTheirLimit) {
    auto* f = widget<ui::UITextureFlowerClip>(100, 100);
    f->updateGeometry();
    const auto& g = f->geometry();
    // A petal is one quad, so 16 vertices are four petals, and each shows the texture as a diamond
    // standing on its bottom edge.
    ASSERT_EQ(g.verts.size(), 16u);
    // First petal up: centre, side at -30 degrees and half radius, tip, side at +30.
    expectNear(g.verts[0], 0, 0);
    expectNear(g.verts[1], -12.5f, 12.5f * std::sqrt(3.0f));
    expectNear(g.verts[2], 0, 50);
    expectNear(g.verts[3], 12.5f, 12.5f * std::sqrt(3.0f));
    EXPECT_EQ(g.uvs[0], engine::Vec2(0.5f, 0));
    EXPECT_EQ(g.uvs[1], engine::Vec2(0, 0.5f));
    EXPECT_EQ(g.uvs[2], engine::Vec2(0.5f, 1));
    expectNear(g.verts[6], 50, 0);  // second petal points right

    f->setSides(13);
    f->setSidesToDraw(13);
    f->updateGeometry();
    EXPECT_FALSE(f->hasVertices());  // only 12 petals of 60 degrees fit
    f->setSides(12);
    f->setSidesToDraw(5);
    f->updateGeometry();
    EXPECT_EQ(f->geometry().quadCount(), 5);
    f->setSita(0);
    f->setSides(4);
    f->setSidesToDraw(4);
    f->setPhase(90);
    f->updateGeometry();
    // Phase turns clockwise, so 90 degrees takes the first tip from (0, 50) to (50, 0).
    expectNear(f->geometry().verts[2], 50, 0);
}

}  // namespace

/*
 * Checks how the corner-cut and polygon-clip widgets draw when their picture is a sprite from an
 * atlas. A test sets the atlas and sprite name, calls updateGeometry() and then reads the quads
 * built by that call. The checks cover texture coordinates, missing sprites, pixel-perfect sizes
 * and premultiplied colours.
 */
#include "gui/panel.h"
#include "ui/widgets/ui_widget_corner_cut.h"
#include "ui/widgets/ui_widget_polygon_clip.h"
#include "widget_fixture.h"

namespace {

class SpriteSource : public widgettest::WidgetTest {
protected:
    template <typename W>
    W* widget(int w, int h, gui::Pivot pivot = gui::Pivot::BottomLeft) {
        auto* x = make("Sprite")->addComponent<W>();
        x->setPivot(pivot);
        x->setDimensions(w, h);
        return x;
    }
};

TEST_F(SpriteSource, CornerCutSpriteMapsItsWholePixelRectangle) {
    auto* s = widget<ui::UISpriteCornerCut>(40, 40);
    s->setAtlas(atlas());
    s->setSpriteName("mask");
    s->updateGeometry();
    // "mask" is (10, 20, 40, 40) in a 100 x 200 texture: u 0.1..0.5, v 0.7..0.9; the borders
    // play no part. The outline runs clockwise from the top-left corner.
    const auto& g = s->geometry();
    ASSERT_EQ(g.quadCount(), 1);
    EXPECT_EQ(g.verts[0], engine::Vec3(0, 40, 0));
    EXPECT_EQ(g.verts[2], engine::Vec3(40, 0, 0));
    // Sprite rows count from the top of the texture while v counts from the bottom: 1 - 20 / 200 =
    // 0.9 and 1 - 60 / 200 = 0.7.
    EXPECT_TRUE(engine::approx(g.uvs[0], engine::Vec2(0.1f, 0.9f)));
    EXPECT_TRUE(engine::approx(g.uvs[2], engine::Vec2(0.5f, 0.7f)));
    EXPECT_EQ(s->material(), atlas()->spriteMaterial());
    EXPECT_EQ(s->border(), engine::Vec4(10, 10, 10, 10));
    EXPECT_EQ(s->minWidth(), 20);

    // Cutting all four corners turns four outline points into eight, which take six triangles, two
    // to a quad.
    s->setCuts(10, 10);
    s->updateGeometry();
    EXPECT_EQ(s->geometry().quadCount(), 3);
}

TEST_F(SpriteSource, AnEmptyNameTakesTheFirstSpriteAndAnUnknownOneDrawsNothing) {
    auto* s = widget<ui::UISpriteCornerCut>(40, 40);
    s->setAtlas(atlas());
    EXPECT_EQ(s->spriteName(), "mask");
    EXPECT_TRUE(s->isValid());

    s->setSpriteName("missing");
    EXPECT_FALSE(s->isValid());
    s->updateGeometry();
    EXPECT_FALSE(s->hasVertices());

    s->setSpriteName("icon");
    EXPECT_EQ(s->GetAtlasSprite()->width, 20);
    s->setAtlas(nullptr);  // no atlas: nothing drawn, nothing reported
    s->updateGeometry();
    EXPECT_FALSE(s->hasVertices());
    EXPECT_FALSE(log.contains("null sprite"));
}

TEST_F(SpriteSource, PixelPerfectRoundsToEvenAndRaisesOddSizes) {
    auto* s = widget<ui::UISpritePolygonClip>(10, 10);
    s->setAtlas(atlas());
    s->setSpriteName("icon");  // 20 x 10 -> 20 x 10
    s->makePixelPerfect();
    EXPECT_EQ(s->width(), 20);
    EXPECT_EQ(s->height(), 10);
    auto odd = std::make_shared<gui::UIAtlas>(
        "odd", atlas()->spriteMaterial(), false, 1.5f,
        std::vector<gui::UISpriteData>{{.name = "x", .width = 3, .height = 5}});
    s->setAtlas(odd);
    s->setSpriteName("x");
    s->makePixelPerfect();  // 4.5 -> 4, 7.5 -> 8
    // Both products with the pixel size of 1.5 are ties: 3 * 1.5 goes down to the even 4, and 5 *
    // 1.5 goes up to 8.
    EXPECT_EQ(s->width(), 4);
    EXPECT_EQ(s->height(), 8);
}

TEST_F(SpriteSource, PremultipliedAtlasPremultipliesTheFinalColour) {
    auto pma = std::make_shared<gui::UIAtlas>("pma", atlas()->spriteMaterial(), true, 1.0f,
                                              atlas()->spriteList());
    auto* parent = make("Panel");
    parent->addComponent<gui::UIPanel>()->setAlpha(0.5f);
    // The sprite has to be a child of the panel to take on its alpha.
    auto* s = engine::GameObject::create("Clip", parent)->addComponent<ui::UISpritePolygonClip>();
    s->setAtlas(pma);
    s->setSpriteName("b");
    s->setColor({1, 1, 0, 1});
    s->updateGeometry();
    ASSERT_EQ(s->geometry().quadCount(), 3);
    // The panel's alpha comes in first, 1 * 0.5 = 0.5, and the colour is multiplied by that
    // result; multiplying by the widget's own alpha of 1 would leave red at 1.
    EXPECT_EQ(s->geometry().cols[0], engine::Color(0.5f, 0.5f, 0, 0.5f));
}

}  // namespace

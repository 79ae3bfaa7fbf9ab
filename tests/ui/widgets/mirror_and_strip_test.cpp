/*
 * Checks the quads that mirrored sprites and sprite strips build, and how corner offsets are
 * rounded. Sprites come from a small atlas over a 100 x 200 texture; a geometry test sets up a
 * widget, calls updateGeometry() and only then reads the result. Quads of mirrored sprites are
 * compared as a local-space rectangle plus a UV rectangle, and reflection shows up as UV bounds in
 * reverse order.
 */
#include "ui/widgets/ui_irregular.h"
#include "ui/widgets/ui_sprite_mirror.h"
#include "ui/widgets/ui_sprites.h"
#include "widget_fixture.h"

namespace {

using ui::UISpriteMirror;

class MirrorAndStrip : public widgettest::WidgetTest {
protected:
    // Same 100 x 200 texture as the shared atlas, with sprites of the shapes the cases need.
    std::shared_ptr<gui::UIAtlas> shapes() {
        // Positions are pixels from the texture's top left, while v runs upwards: "frame" spans y
        // 50 to 90, so v goes from 1 - 90 / 200 = 0.55 to 0.75.
        std::vector<gui::UISpriteData> sprites{
            {.name = "half", .x = 0, .y = 0, .width = 30, .height = 40, .borderRight = 4},
            {.name = "frame",
             .x = 0,
             .y = 50,
             .width = 40,
             .height = 40,
             .borderLeft = 10,
             .borderRight = 6,
             .borderTop = 8,
             .borderBottom = 8},
            {.name = "plain", .x = 50, .y = 0, .width = 20, .height = 20},
            {.name = "d12", .x = 0, .y = 100, .width = 12, .height = 16},
            {.name = "d10", .x = 20, .y = 100, .width = 10, .height = 16},
            {.name = "t10", .x = 40, .y = 100, .width = 10, .height = 20}};
        return std::make_shared<gui::UIAtlas>("shapes", atlas()->spriteMaterial(), false, 1.0f,
                                              sprites);
    }
    UISpriteMirror* mirror(const char* sprite, UISpriteMirror::eSourcePosition position,
                           bool sliced, int w, int h) {
        auto* m = make("Mirror")->addComponent<UISpriteMirror>();
        m->setAtlas(shapes());
        m->setSpriteName(sprite);
        m->setSourcePosition(position);
        m->setSliced(sliced);
        m->setDimensions(w, h);
        return m;
    }
};

TEST_F(MirrorAndStrip, PlainLeftHalfIsReflectedWithoutItsSeamBorder) {
    UISpriteMirror* m = mirror("half", UISpriteMirror::eSourcePosition::Left, false, 10, 10);
    m->makePixelPerfect();
    // The 4-pixel border at the seam is left out before doubling: (30 - 4) * 2 = 52. The height
    // stays 40, because a left source is mirrored sideways only.
    EXPECT_EQ(m->width(), 52);
    EXPECT_EQ(m->height(), 40);
    m->updateGeometry();
    const auto& g = m->geometry();
    ASSERT_EQ(g.quadCount(), 2);
    // The left 26 pixels (u 0..0.26) on the left half, reflected on the right half.
    expectQuad(g, 0, {-26, -20, 0, 20}, {0, 0.8f, 0.26f, 1});
    expectQuad(g, 1, {0, -20, 26, 20}, {0.26f, 0.8f, 0, 1});
}

// A corner source is reflected on both axes, so 40 x 40 splits into four 20 x 20 parts.
TEST_F(MirrorAndStrip, PlainCornerSourceDrawsFourQuarters) {
    UISpriteMirror* m = mirror("plain", UISpriteMirror::eSourcePosition::TopRight, false, 40, 40);
    m->updateGeometry();
    const auto& g = m->geometry();
    ASSERT_EQ(g.quadCount(), 4);
    expectQuad(g, 0, {0, 0, 20, 20}, {0.5f, 0.9f, 0.7f, 1});    // the source quarter
    expectQuad(g, 3, {-20, -20, 0, 0}, {0.7f, 1, 0.5f, 0.9f});  // turned by half a turn
}

TEST_F(MirrorAndStrip, SlicedLeftKeepsTheOuterBorderOnBothSides) {
    UISpriteMirror* m = mirror("frame", UISpriteMirror::eSourcePosition::Left, true, 200, 100);
    m->updateGeometry();
    const auto& g = m->geometry();
    ASSERT_EQ(g.quadCount(), 12);  // two columns by three rows on each half
    // Quads run column by column from the bottom up, so on the left half index 4 is column 1, row
    // 1; the right half starts at 6.
    expectQuad(g, 0, {-100, -50, -90, -42}, {0, 0.55f, 0.1f, 0.59f});
    expectQuad(g, 4, {-90, -42, 0, 42}, {0.1f, 0.59f, 0.34f, 0.71f});
    // The right half: middle column from the seam, then the mirrored 10-unit border.
    expectQuad(g, 7, {0, -42, 90, 42}, {0.34f, 0.59f, 0.1f, 0.71f});
    expectQuad(g, 11, {90, 42, 100, 50}, {0.1f, 0.71f, 0, 0.75f});
    for (const auto& v : g.verts) EXPECT_TRUE(v.x == -100 || v.x == -90 || v.x == 0 ||
                                              v.x == 90 || v.x == 100);  // the 6 never appears

    // Top: the upper half keeps the top border row, the lower half repeats it upside down.
    UISpriteMirror* top = mirror("frame", UISpriteMirror::eSourcePosition::Top, true, 200, 100);
    top->updateGeometry();
    ASSERT_EQ(top->geometry().quadCount(), 12);
    // With a horizontal seam the bottom border is the one left out, which leaves three columns by
    // two rows per half. Quad 6 starts the lower half with v reversed, 0.75 to 0.71.
    expectQuad(top->geometry(), 0, {-100, 0, -90, 42}, {0, 0.59f, 0.1f, 0.71f});
    expectQuad(top->geometry(), 1, {-100, 42, -90, 50}, {0, 0.71f, 0.1f, 0.75f});
    expectQuad(top->geometry(), 6, {-100, -50, -90, -42}, {0, 0.75f, 0.1f, 0.71f});

    UISpriteMirror* plain = mirror("plain", UISpriteMirror::eSourcePosition::Top, true, 40, 40);
    plain->updateGeometry();
    EXPECT_EQ(plain->geometry().quadCount(), 2);  // no borders: one middle cell per part
}

TEST_F(MirrorAndStrip, StripLaysOutDigitsAndSizesItself) {
    auto* s = make("Digits")->addComponent<ui::UISprites>();
    s->setAtlas(shapes());
    // With this pivot the local origin is the strip's bottom left corner, so the expected x values
    // are running sums: 0, 12, 12 + 10 = 22.
    s->setPivot(gui::Pivot::BottomLeft);
    s->setSpriteNames({"d12", "d10", "d12"});
    s->updateGeometry();
    EXPECT_EQ(s->width(), 34);
    EXPECT_EQ(s->height(), 16);
    const auto& v = s->geometry().verts;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[4].x, 12);
    EXPECT_EQ(v[8].x, 22);

    s->setType(ui::UISprites::DirectType::Vertical);
    // Stacked sprites add their heights, 16 + 20 = 36, and the widest sets the width. The unknown
    // name adds no size but keeps its four vertices, so quad and name indices still match.
    s->setSpriteNames({"d12", "t10", "missing"});
    s->updateGeometry();
    EXPECT_EQ(s->width(), 12);
    EXPECT_EQ(s->height(), 36);
    const auto& g = s->geometry();
    EXPECT_EQ(g.verts[1].y, 36);  // the first sprite at the top
    EXPECT_EQ(g.verts[0].y, 20);
    EXPECT_EQ(g.verts[8], g.verts[10]);  // the missing one: an empty quad
    EXPECT_EQ(g.uvs[8], engine::Vec2(0, 0));

    s->setSpriteNames({});
    s->updateGeometry();
    EXPECT_EQ(s->width(), 0);
    EXPECT_FALSE(s->hasVertices());
}

TEST_F(MirrorAndStrip, IrregularOffsetsRoundHalfToEven) {
    auto* i = make("Irregular")->addComponent<ui::UIIrregular>();
    // Ties go to the even neighbour: 1.5 and 2.5 both become 2 and -0.5 becomes 0. Rounding ties
    // away from zero would turn the last two into 3 and -1.
    i->setIrregularRegionOffsetV({1.5f, 2.5f, -0.5f, 3.2f});
    EXPECT_EQ(i->TopLeftOffsetV(), 2);
    EXPECT_EQ(i->TopRightOffsetV(), 2);
    EXPECT_EQ(i->BottomLeftOffsetV(), 0);
    EXPECT_EQ(i->BottomRightOffsetV(), 3);
}

}  // namespace

/*
 * Checks sprites and texture widgets by the quads they build, and atlas descriptors by what is
 * accepted, refused or logged. The sprite helper sets up a widget and builds its geometry, and
 * expectQuad compares one quad of it; a test that changes a property afterwards calls
 * updateGeometry again before it reads the quads. Positions are in the widget's local units, with
 * y going up from the pivot. Texture coordinates also go up from the bottom, while atlas
 * rectangles count pixels down from the top left, so a picture at the top of the atlas ends at v =
 * 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using gui::UIAtlas;
using gui::UISprite;

namespace {

class SpriteTest : public guitest::DrawTest {
protected:
    // The size comes after the atlas, name and type, because a sliced sprite refuses to be
    // narrower than its borders. The geometry is built on return. With the default pivot the
    // rectangle starts at (0, 0), so expected positions read as plain distances from the lower
    // left.
    UISprite* sprite(const char* name, UISprite::Type type, int w, int h,
                     gui::Pivot pivot = gui::Pivot::BottomLeft) {
        auto* s = make("Sprite")->addComponent<UISprite>();
        s->setAtlas(atlas());
        s->setSpriteName(name);
        s->setType(type);
        s->setPivot(pivot);
        s->setDimensions(w, h);
        s->updateGeometry();
        return s;
    }

    // Quad q's lower-left and upper-right corners, positions and texture coordinates.
    static void expectQuad(const gui::UIGeometry& g, int q, Vec2 p0, Vec2 p1, Vec2 u0, Vec2 u1) {
        SCOPED_TRACE("quad " + std::to_string(q));
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the
        // pointers below from reading past the end of the vertices.
        ASSERT_GE(g.verts.size(), static_cast<size_t>(q * 4 + 4));
        const Vec3* v = &g.verts[q * 4];
        const Vec2* u = &g.uvs[q * 4];
        // Both arrays hold four entries a quad in the same order, clockwise from the lower left:
        // lower left, upper left, upper right, lower right.
        EXPECT_TRUE(engine::approx(v[0], Vec3(p0.x, p0.y, 0)));
        EXPECT_TRUE(engine::approx(v[1], Vec3(p0.x, p1.y, 0)));
        EXPECT_TRUE(engine::approx(v[2], Vec3(p1.x, p1.y, 0)));
        EXPECT_TRUE(engine::approx(v[3], Vec3(p1.x, p0.y, 0)));
        EXPECT_TRUE(engine::approx(u[0], u0));
        EXPECT_TRUE(engine::approx(u[1], Vec2(u0.x, u1.y)));
        EXPECT_TRUE(engine::approx(u[2], u1));
        EXPECT_TRUE(engine::approx(u[3], Vec2(u1.x, u0.y)));
    }
};

TEST_F(SpriteTest, PixelRectanglesFromTheTopLeftBecomeTextureCoordinates) {
    // The vertical axis flips: the bottom edge is 1 - (0 + 40) / 100 = 0.6, and the left edge is
    // 20 / 100 = 0.2.
    Rect uv = UIAtlas::convertToTexCoords(Rect(20, 0, 40, 40), 100, 100);
    EXPECT_TRUE(engine::approx(Vec2(uv.x, uv.y), Vec2(0.2f, 0.6f)));
    EXPECT_TRUE(engine::approx(Vec2(uv.width, uv.height), Vec2(0.4f, 0.4f)));
    // A texture with no width gives an empty rectangle instead of a division by zero.
    EXPECT_EQ(UIAtlas::convertToTexCoords(Rect(0, 0, 1, 1), 0, 10), Rect());
}

TEST_F(SpriteTest, SimpleSpriteIsOneQuadAroundItsPivot) {
    UISprite* s = sprite("a", UISprite::Type::Simple, 40, 20, gui::Pivot::Center);
    const gui::UIGeometry& g = s->geometry();
    ASSERT_EQ(g.verts.size(), 4u);
    // The centre pivot puts half of the 40 x 20 size on each side of the origin.
    expectQuad(g, 0, {-20, -10}, {20, 10}, {0, 0.9f}, {0.2f, 1});
    for (const Color& c : g.cols) EXPECT_EQ(c, Color::white());
    EXPECT_EQ(s->material(), atlas()->spriteMaterial());
}

TEST_F(SpriteTest, PaddingsTrimTheQuadInProportionToTheSize) {
    // 20 x 20 picture with 5 pixels of padding each side, drawn at 60 x 60: 10 units a side.
    UISprite* s = sprite("padded", UISprite::Type::Simple, 60, 60);
    // With its paddings the picture is 30 pixels wide, so at 60 units each pixel takes 2 and the 5
    // of padding become 10. The texture coordinates still cover the whole 20 x 20 picture, since
    // the paddings are not part of it.
    expectQuad(s->geometry(), 0, {10, 10}, {50, 50}, {0, 0.3f}, {0.2f, 0.5f});
    // The natural size counts the paddings: 5 + 20 + 5 = 30.
    s->makePixelPerfect();
    EXPECT_EQ(s->width(), 30);
    EXPECT_EQ(s->height(), 30);
}

TEST_F(SpriteTest, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
    UISprite* s = sprite("sliced", UISprite::Type::Sliced, 100, 60);
    const gui::UIGeometry& g = s->geometry();
    // A 3 x 3 grid, numbered column * 3 + row: 2 is the top left corner, 4 the centre and 8 the
    // top right corner.
    ASSERT_EQ(g.quadCount(), 9);
    // Columns left to right, each bottom to top.
    expectQuad(g, 0, {0, 0}, {10, 10}, {0.2f, 0.6f}, {0.3f, 0.7f});
    expectQuad(g, 2, {0, 50}, {10, 60}, {0.2f, 0.9f}, {0.3f, 1.0f});
    // The borders stay 10 units wide at any size, so the centre takes what is left: 100 - 20 = 80
    // by 60 - 20 = 40, stretched from a smaller part of the picture.
    expectQuad(g, 4, {10, 10}, {90, 50}, {0.3f, 0.7f}, {0.5f, 0.9f});
    expectQuad(g, 8, {90, 50}, {100, 60}, {0.5f, 0.9f}, {0.6f, 1.0f});
    EXPECT_EQ(s->minWidth(), 20);
    EXPECT_EQ(s->border(), engine::Vec4(10, 10, 10, 10));

    // Only the centre quad goes; the eight border quads stay.
    s->setFillCenter(false);
    s->updateGeometry();
    EXPECT_EQ(s->geometry().quadCount(), 8);

    // Narrower than its borders is not allowed.
    s->setWidth(5);
    // The left and right borders need 10 + 10 = 20, so a width of 5 is raised to that.
    EXPECT_EQ(s->width(), 20);
}

TEST_F(SpriteTest, TiledSpriteRepeatsAndCutsTheLastTiles) {
    UISprite* s = sprite("tile", UISprite::Type::Tiled, 50, 30);
    const gui::UIGeometry& g = s->geometry();
    // A tile is 20 x 20, so 50 / 20 = 2.5 rounds up to 3 columns and 30 / 20 = 1.5 to 2 rows. The
    // quads run along a row first, then upwards.
    ASSERT_EQ(g.quadCount(), 6);  // 3 columns x 2 rows
    expectQuad(g, 0, {0, 0}, {20, 20}, {0.6f, 0.8f}, {0.8f, 1.0f});
    // The last column has room for 10 of 20 units, so u stops halfway, at 0.7. The tile is cut,
    // not squeezed, and its left part is the one kept; the top row likewise keeps its lower part.
    expectQuad(g, 2, {40, 0}, {50, 20}, {0.6f, 0.8f}, {0.7f, 1.0f});
    expectQuad(g, 5, {40, 20}, {50, 30}, {0.6f, 0.8f}, {0.7f, 0.9f});
}

TEST_F(SpriteTest, HugeTiledSpriteDrawsNothingAndSaysSo) {
    // 200 x 200 tiles would be 40,000 quads. Past the limit the sprite draws nothing at all, not a
    // part of its tiles.
    UISprite* s = sprite("tile", UISprite::Type::Tiled, 20 * 200, 20 * 200);
    EXPECT_FALSE(s->hasVertices());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "too many"));
}

TEST_F(SpriteTest, LinearFillsCutPositionAndTextureTogether) {
    struct Case {
        UISprite::FillDirection dir;
        float amount;
        bool invert;
        Vec2 p0, p1, u0, u1;
    };
    using D = UISprite::FillDirection;
    // The kept part starts at the left or the bottom, and invert moves it to the opposite side.
    // For 0.25 of the width, 40 * 0.25 = 10 units remain and u covers 0.2 * 0.25 = 0.05; inverted,
    // that is 0.15 to 0.2. The texture has to be cut by the same share as the position, or the
    // picture would look squeezed.
    const Case cases[] = {
        {D::Horizontal, 0.25f, false, {-20, -10}, {-10, 10}, {0, 0.9f}, {0.05f, 1}},
        {D::Horizontal, 0.25f, true, {10, -10}, {20, 10}, {0.15f, 0.9f}, {0.2f, 1}},
        {D::Horizontal, 1.0f, false, {-20, -10}, {20, 10}, {0, 0.9f}, {0.2f, 1}},
        {D::Vertical, 0.5f, false, {-20, -10}, {20, 0}, {0, 0.9f}, {0.2f, 0.95f}},
        {D::Vertical, 0.5f, true, {-20, 0}, {20, 10}, {0, 0.95f}, {0.2f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.dir)) + " " + std::to_string(c.amount));
        UISprite* s = sprite("a", UISprite::Type::Filled, 40, 20, gui::Pivot::Center);
        s->setFillDirection(c.dir);
        s->setFillAmount(c.amount);
        s->setInvert(c.invert);
        s->updateGeometry();
        ASSERT_EQ(s->geometry().quadCount(), 1);
        expectQuad(s->geometry(), 0, c.p0, c.p1, c.u0, c.u1);
    }
    // A fill of zero leaves no quad at all, not one of zero width.
    UISprite* empty = sprite("a", UISprite::Type::Filled, 40, 20);
    empty->setFillAmount(0);
    empty->updateGeometry();
    EXPECT_FALSE(empty->hasVertices());
}

TEST_F(SpriteTest, RadialFillSweepsClockwiseFromTwelve) {
    UISprite* s = sprite("a", UISprite::Type::Filled, 40, 20, gui::Pivot::Center);
    s->setFillDirection(UISprite::FillDirection::Radial360);
    // The lambda's deduced return type drops the reference, so each call hands back a copy that
    // later fills do not change.
    auto fill = [&](float amount, bool invert) {
        s->setFillAmount(amount);
        s->setInvert(invert);
        s->updateGeometry();
        return s->geometry();
    };

    // A quarter: the top-right quadrant.
    gui::UIGeometry g = fill(0.25f, false);
    // One quad per quadrant reached. Its vertices start at the centre, then go to 12 o'clock, the
    // corner and 3 o'clock.
    ASSERT_EQ(g.quadCount(), 1);
    EXPECT_TRUE(engine::approx(g.verts[0], Vec3(0, 0, 0)));
    EXPECT_TRUE(engine::approx(g.verts[1], Vec3(0, 10, 0)));
    EXPECT_TRUE(engine::approx(g.verts[2], Vec3(20, 10, 0)));
    EXPECT_TRUE(engine::approx(g.verts[3], Vec3(20, 0, 0)));
    EXPECT_TRUE(engine::approx(g.uvs[0], Vec2(0.1f, 0.95f)));
    EXPECT_TRUE(engine::approx(g.uvs[2], Vec2(0.2f, 1.0f)));

    // An eighth reaches the quadrant's corner: a triangle with its last vertex repeated.
    g = fill(0.125f, false);
    ASSERT_EQ(g.quadCount(), 1);
    // The angle is measured as if the quadrant were square. A true 45 degrees on this 40 x 20
    // sprite would meet the top edge at x = 10, not at the corner.
    EXPECT_TRUE(engine::approx(g.verts[2], Vec3(20, 10, 0)));
    EXPECT_TRUE(engine::approx(g.verts[3], Vec3(20, 10, 0)));

    // Five eighths: two full quadrants and half of the bottom-left one.
    g = fill(0.625f, false);
    ASSERT_EQ(g.quadCount(), 3);
    // The third quad holds vertices 8 to 11: the centre, then 6 o'clock, then the corner where
    // half of that quadrant ends.
    EXPECT_TRUE(engine::approx(g.verts[9], Vec3(0, -10, 0)));
    EXPECT_TRUE(engine::approx(g.verts[10], Vec3(-20, -10, 0)));

    // Inverted, an eighth goes anticlockwise into the top-left quadrant.
    g = fill(0.125f, true);
    ASSERT_EQ(g.quadCount(), 1);
    // The inverted sweep also starts at 12 o'clock; only its direction changes.
    EXPECT_TRUE(engine::approx(g.verts[1], Vec3(0, 10, 0)));
    EXPECT_TRUE(engine::approx(g.verts[2], Vec3(-20, 10, 0)));

    // Radial 90 about the bottom-left corner: a third of the turn from 12 o'clock.
    s->setPivot(gui::Pivot::BottomLeft);
    s->setFillDirection(UISprite::FillDirection::Radial90);
    g = fill(1.0f / 3.0f, false);
    ASSERT_EQ(g.quadCount(), 1);
    // A third of 90 degrees is 30, and the quadrant is again treated as square before it is
    // stretched: 40 * tan(30) is about 23.1 along the top edge, at the full height of 20.
    EXPECT_TRUE(engine::approx(g.verts[2], Vec3(40 * std::tan(engine::kPi / 6), 20, 0)));

    // Radial 180 at one half: the left quarter, about the bottom middle.
    s->setFillDirection(UISprite::FillDirection::Radial180);
    g = fill(0.5f, false);
    ASSERT_EQ(g.quadCount(), 1);
    // This sweep starts at the left end of the bottom edge, not at 12 o'clock. Half of it is 90
    // degrees: from the bottom middle out to (0, 0), up to the corner and across to the top
    // middle.
    EXPECT_TRUE(engine::approx(g.verts[0], Vec3(20, 0, 0)));
    EXPECT_TRUE(engine::approx(g.verts[1], Vec3(0, 0, 0)));
    EXPECT_TRUE(engine::approx(g.verts[2], Vec3(0, 20, 0)));
    EXPECT_TRUE(engine::approx(g.verts[3], Vec3(20, 20, 0)));
}

TEST_F(SpriteTest, MakePixelPerfectSizesToTheSpriteAndSnapsThePosition) {
    auto common = UIAtlas::load("atlases/Common");
    ASSERT_TRUE(common);
    auto* s = make("Lock")->addComponent<UISprite>();
    s->setAtlas(common);
    s->setSpriteName("icon_suo");
    // The fractions fall on either side of a half, so rounding to the nearest gives 10 and -4,
    // while cutting them off would give -3.
    s->transform().setLocalPosition({10.4f, -3.6f, 0});
    s->transform().setLocalScale({2, 2, 1});
    s->makePixelPerfect();
    // The size comes from the atlas's record for this picture. The scale of 2 goes back to 1, so
    // that one unit is one pixel again.
    EXPECT_EQ(s->width(), 64);
    EXPECT_EQ(s->height(), 44);
    EXPECT_EQ(s->transform().localPosition(), Vec3(10, -4, 0));
    EXPECT_EQ(s->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(SpriteTest, AnUnknownSpriteNameIsReportedOnceAndDrawsAMagentaBox) {
    auto* s = make("Icon")->addComponent<UISprite>();
    s->setAtlas(atlas());
    s->setColor(engine::Color(0, 0, 0, 0.5f));  // a tint does not hide the box; alpha fades it
    s->setSpriteName("no_such_sprite");
    s->markAsChanged();
    s->updateGeometry();
    EXPECT_TRUE(s->isMissing());
    EXPECT_TRUE(s->hasVertices());
    ASSERT_TRUE(s->material());
    EXPECT_EQ(s->material()->name(), "missing sprite");
    EXPECT_EQ(s->material()->mainTexture()->name(), "missing sprite");
    EXPECT_EQ(log.count("has no sprite 'no_such_sprite'"), 1) << log.text();
    // Marked as changed, the sprite is built again with the name still unknown; the message must
    // not repeat with every rebuild.
    s->markAsChanged();
    s->updateGeometry();
    EXPECT_EQ(log.count("has no sprite 'no_such_sprite'"), 1) << "logged once";
    s->makePixelPerfect();  // nothing to size to: the size stays
    // The size was never set here, so 100 is what the widget started with.
    EXPECT_EQ(s->width(), 100);

    // A known name again: the atlas's own picture, the box gone.
    s->setSpriteName(s->atlas()->spriteList().front().name);
    EXPECT_FALSE(s->isMissing());
    EXPECT_EQ(s->material(), s->atlas()->spriteMaterial());
    // No name at all is an empty sprite, not a broken one.
    s->setSpriteName("");
    EXPECT_FALSE(s->isMissing());
}

TEST_F(SpriteTest, MalformedAtlasDescriptorsGiveNoAtlas) {
    struct Case {
        const char* json;
        const char* diagnostic;
    };
    // Each descriptor breaks one rule. Some are near misses: the rectangle [5, 5, 6, 1] ends at 5
    // + 6 = 11 in a width of 10, borders of 3 + 3 do not fit into 4, and 10.0 is refused because a
    // size must be written as an integer. Text after the closing brace makes the whole document
    // invalid.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"([1, 2])", "not an object"},
        {R"({"height": 10, "sprites": []})", "\"width\" must be a positive integer"},
        {R"({"width": 10, "height": 10})", "\"sprites\" must be an array"},
        {R"({"width": 10, "height": 10, "sprites": [{"rect": [0, 0, 1, 1]}]})", "has no name"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x"}]})", "has no \"rect\""},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [5, 5, 6, 1]}]})",
         "reaches outside"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, 4, 4],
             "border": [3, 3, 0, 0]}]})",
         "borders wider"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, -1, 4]}]})",
         "non-negative"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, 1, 1]},
             {"name": "x", "rect": [1, 1, 1, 1]}]})",
         "listed twice"},
        {R"({"width": 10, "height": 10, "sprites": []} x)", "not valid JSON"},
        {R"({"width": 10.0, "height": 10, "sprites": []})", "\"width\" must be a positive integer"},
        {R"({"width": 10, "height": 10, "pixelSize": "1", "sprites": []})", "\"pixelSize\""},
        {R"({"width": 10, "height": 10, "shader": 3, "sprites": []})", "\"shader\" must be"},
        {R"({"width": 10, "height": 10, "texture": [], "sprites": []})", "\"texture\" must be"},
        {R"({"width": 10, "height": 10, "sprites": {"name": "x"}})", "\"sprites\" must be an array"},
        {R"({"width": 10, "height": 10, "sprites": [[{"name": "x"}]]})", "sprite 0 is not an object"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": ["x"], "rect": [0, 0, 1, 1]}]})",
         "sprite 0 has no name"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, [1], 1]}]})",
         "\"rect\" must hold non-negative integers"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, 1, 1, 1]}]})",
         "\"rect\" must be an array of four integers"},
        {R"({"width": 10, "height": 10, "sprites": [{"name": "x", "rect": [0, 0, 1, 1],
             "padding": {"left": 1}}]})",
         "\"padding\" must be an array of four integers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Cleared for each case, since several expect the same message and an earlier one would
        // otherwise satisfy a later check.
        log.clear();
        EXPECT_EQ(UIAtlas::fromJson(c.json, "atlases/Bad"), nullptr);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.diagnostic)) << log.text();
        // The path given to fromJson must appear in the log, so that a reader can tell which
        // descriptor failed.
        EXPECT_TRUE(log.contains("atlases/Bad"));
    }
    log.clear();
    EXPECT_EQ(UIAtlas::load("atlases/Missing"), nullptr);
    EXPECT_TRUE(log.contains("atlases/Missing"));

    // A sprite given a broken atlas has none and draws the magenta box for its picture.
    engine::Resources::registerText("test/Broken", "{", engine::ResourceKind::Atlas);
    auto* s = make("S")->addComponent<UISprite>();
    s->setAtlasPath("test/Broken");
    s->setSpriteName("not_in_any_atlas");
    s->updateGeometry();
    EXPECT_EQ(s->atlas(), nullptr);
    EXPECT_TRUE(s->isMissing());
    EXPECT_TRUE(s->hasVertices());
    s->setAtlas(atlas());  // a good atlas without the name: still missing, now by name
    // No updateGeometry comes between the new atlas and this question, so the answer must not wait
    // for a rebuild.
    EXPECT_TRUE(s->isMissing());
}

// Fields the atlas does not read may hold anything, and a key given twice keeps its last value,
// as in a parsed JSON document.
TEST_F(SpriteTest, AtlasDescriptorSkipsUnknownFieldsAndKeepsTheLastOfAKey) {
    // The names "sprites", "width" and "rect" also appear inside unknown fields, where they must
    // not be picked up. The first rectangle of "b" would reach 9 + 9 = 18 in a width of 16, so a
    // value that is replaced later must not be checked on its own.
    auto atlas = UIAtlas::fromJson(R"({
        "comment": {"sprites": [1], "width": "no", "deep": [[{"rect": 5}]]},
        "width": 8, "height": 8, "width": 16,
        "sprites": [
          {"name": "a", "rect": [0, 0, 2, 2], "extra": [[1], {"rect": 5}], "tags": null},
          {"name": "b", "rect": [9, 9, 9, 9], "rect": [10, 2, 4, 4], "border": [1, 1, 1, 1],
           "padding": [0, 1, 0, 1]}],
        "pixelSize": 2, "premultipliedAlpha": true})",
                                   "atlases/Loose");
    ASSERT_TRUE(atlas) << log.text();
    EXPECT_EQ(atlas->pixelSize(), 2);
    EXPECT_TRUE(atlas->premultipliedAlpha());
    EXPECT_EQ(atlas->textureWidth(), 16);
    ASSERT_EQ(atlas->spriteList().size(), 2u);
    // Whole records are compared, so a field that picked up a stray value fails the test even
    // though it is not named here.
    gui::UISpriteData a;
    a.name = "a";
    a.width = a.height = 2;
    EXPECT_EQ(atlas->spriteList()[0], a);
    gui::UISpriteData b;
    b.name = "b";
    b.x = 10;
    b.y = 2;
    b.width = b.height = 4;
    b.borderLeft = b.borderRight = b.borderTop = b.borderBottom = 1;
    // The two ones in the padding [0, 1, 0, 1] belong to the right and the bottom.
    b.paddingRight = b.paddingBottom = 1;
    EXPECT_EQ(atlas->spriteList()[1], b);
}

TEST_F(SpriteTest, ShippedAtlasLoadsWithItsRecords) {
    auto common = UIAtlas::load("atlases/Common");
    ASSERT_TRUE(common) << log.text();
    EXPECT_EQ(UIAtlas::load("atlases/Common"), common);  // cached
    const gui::UISpriteData* button = common->getSprite("button_lanse");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->borderLeft, 20);
    EXPECT_EQ(button->borderTop, 18);
    EXPECT_EQ(common->textureWidth(), 512);
    // The material must draw from the very texture the atlas hands out, or the coordinates worked
    // out for one would be used on another.
    EXPECT_EQ(common->spriteMaterial()->mainTexture(), common->texture());
    EXPECT_FALSE(common->premultipliedAlpha());
}

TEST_F(SpriteTest, TextureWidgetDrawsItsRectangleAndMirrorsByNegativeWidth) {
    auto* t = make("Picture")->addComponent<gui::UITexture>();
    auto tex = engine::Resources::registerTexture("test/Card", 128, 256);
    t->setMainTexture(tex);
    t->setPivot(gui::Pivot::BottomLeft);
    t->setUvRect(Rect(0.25f, 0, 0.5f, 1));
    t->makePixelPerfect();
    // The natural size is that of the part shown: half of the 128 pixel width is 64, and the full
    // height stays 256.
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 256);
    t->updateGeometry();
    expectQuad(t->geometry(), 0, {0, 0}, {64, 256}, {0.25f, 0}, {0.75f, 1});
    EXPECT_EQ(t->mainTexture().get(), tex.get());
    ASSERT_TRUE(t->shader());
    // No shader was set, so this is the widget's default.
    EXPECT_EQ(t->shader()->name(), "Unlit/Transparent Colored");

    // Mirrored: the rectangle starts at its right edge and runs left.
    t->setUvRect(Rect(1, 0, -1, 1));
    t->updateGeometry();
    // Only the texture coordinates run backwards; the corners stay in place, so the quad keeps its
    // vertex order.
    expectQuad(t->geometry(), 0, {0, 0}, {64, 256}, {1, 0}, {0, 1});

    log.clear();
    t->setTexturePath("test/Nothing");
    // A path that finds nothing clears the texture set before; the old picture does not stay.
    EXPECT_EQ(t->mainTexture(), nullptr);
    EXPECT_TRUE(log.contains("no texture 'test/Nothing'"));
}

TEST_F(SpriteTest, DrawRegionNarrowsTheDrawnQuadButNotTheRectangle) {
    auto* t = make("Picture")->addComponent<gui::UITexture>();
    t->setMainTexture(engine::Resources::registerTexture("test/Card", 100, 50));
    t->setDimensions(100, 50);
    // A region gives left, bottom, right and top as shares of the rectangle, and is stored clamped
    // to 0 .. 1, so -1 becomes 0 and 2 becomes 1. In the last case the bottom is -25 + 0.2 * 50 =
    // -15 and the top -25 + 0.6 * 50 = 5.
    struct Case {
        engine::Vec4 region;
        engine::Vec4 stored;
        Vec2 p0, p1;
    };
    // Centred 100 x 50: the full rectangle is (-50, -25) .. (50, 25).
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1, 1}, {-50, -25}, {50, 25}},
        {{0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, {-50, -25}, {0, 25}},
        {{0.25f, 0.5f, 0.75f, 1}, {0.25f, 0.5f, 0.75f, 1}, {-25, 0}, {25, 25}},
        {{-1, 0.2f, 2, 0.6f}, {0, 0.2f, 1, 0.6f}, {-50, -15}, {50, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.region.x << " " << c.region.z);
        t->setDrawRegion(c.region);
        EXPECT_EQ(t->drawRegion(), c.stored);
        t->updateGeometry();
        // The picture is squeezed into the region, not cropped.
        expectQuad(t->geometry(), 0, c.p0, c.p1, {0, 0}, {1, 1});
        // Hit areas and anchors keep the whole rectangle.
        EXPECT_TRUE(engine::approx(t->localCorners()[0], Vec3(-50, -25, 0)));
        EXPECT_TRUE(engine::approx(t->localCorners()[2], Vec3(50, 25, 0)));
    }

    // Not numbers: refused, the region and the geometry stay.
    t->setDrawRegion({0, 0, 0.5f, 1});
    // Builds the pending change first. Otherwise the check below, that updateGeometry has nothing
    // to do, would fail because of this region and not the refused one.
    t->updateGeometry();
    log.clear();
    t->setDrawRegion({std::nanf(""), 0, 1, 1});
    EXPECT_EQ(t->drawRegion(), engine::Vec4(0, 0, 0.5f, 1));
    EXPECT_TRUE(log.contains("draw region")) << log.text();
    EXPECT_FALSE(t->updateGeometry());

    // A sprite's paddings trim first, then the region narrows what is left: the padded 60 x 60
    // sprite draws (10, 10) .. (50, 50), and the left half of that is (10, 10) .. (30, 50).
    UISprite* s = sprite("padded", UISprite::Type::Simple, 60, 60);
    s->setDrawRegion({0, 0, 0.5f, 1});
    EXPECT_TRUE(s->updateGeometry());
    expectQuad(s->geometry(), 0, {10, 10}, {30, 50}, {0, 0.3f}, {0.2f, 0.5f});
    // A filled sprite fills within the region.
    s->setType(UISprite::Type::Filled);
    s->setFillDirection(UISprite::FillDirection::Horizontal);
    s->setFillAmount(0.5f);
    s->updateGeometry();
    // Half of the region's 20 units is 10, so the quad ends at x = 20 and u at half of 0.2.
    expectQuad(s->geometry(), 0, {10, 10}, {20, 50}, {0, 0.3f}, {0.1f, 0.5f});
}

}  // namespace

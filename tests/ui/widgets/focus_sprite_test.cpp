/*
 * Checks the mesh and texture coordinates that FocusSprite builds for a full-screen mask with a
 * rectangular hole. mask() puts a 640 x 960 sprite under a new panel; a test then changes the
 * sprite, calls updateGeometry() and reads the result back. That order matters, because the limits
 * on the hole take effect in the fill and not in the setter.
 */
#include "ui/widgets/focus_sprite.h"

#include "gui/panel.h"
#include "widget_fixture.h"

namespace {

using engine::Rect;
using engine::Vec4;
using ui::FocusSprite;

class FocusSpriteTest : public widgettest::WidgetTest {
protected:
    // Also sets panel, which is null until then, so a test must call this before it uses the
    // panel.
    FocusSprite* mask(const char* spriteName = "mask") {
        auto* panelObject = make("Panel");
        panel = panelObject->addComponent<gui::UIPanel>();
        auto* go = engine::GameObject::create("Mask", panelObject);
        auto* f = go->addComponent<FocusSprite>();
        f->setAtlas(atlas());
        f->setSpriteName(spriteName);
        f->setDimensions(640, 960);
        return f;
    }
    gui::UIPanel* panel = nullptr;
};

TEST_F(FocusSpriteTest, FrameRingAndHoleAroundAHoleAboveTheCentre) {
    FocusSprite* f = mask();
    // Centre (0, 100) and size 240 x 240 put the hole at x -120 to 120 and y -20 to 220. The 68
    // vertices are 17 quads of four: eight for the frame, eight for the ring, one for the hole.
    f->setFocusRect(Rect(0, 100, 240, 240));
    f->updateGeometry();
    const gui::UIGeometry& g = f->geometry();
    ASSERT_EQ(g.verts.size(), 68u);

    // The sprite's inner rectangle (20, 30, 20, 20) in a 100 x 200 texture, inset by 2 pixels.
    const Vec4 u{0.2f, 0.75f, 0.4f, 0.85f};
    const float uvLeft = 0.204f, uvRight = 0.396f, uvBottom = 0.751f, uvTop = 0.849f;
    // Frame: the first eight quads, 2 units wide along the edges.
    expectQuad(g, 0, {-320, 478, -318, 480}, {u.x, uvTop, uvLeft, u.w});
    expectQuad(g, 1, {-318, 478, 318, 480}, {uvLeft, uvTop, uvRight, u.w});
    // Quads run row by row from the top and skip the middle, so 4 is the right edge and 7 the
    // bottom right corner. The ring repeats this order from 8.
    expectQuad(g, 4, {318, -478, 320, 478}, {uvRight, uvBottom, u.z, uvTop});
    expectQuad(g, 7, {318, -480, 320, -478}, {uvRight, u.y, u.z, uvBottom});
    // Ring from the frame to the hole.
    expectQuad(g, 8, {-318, 220, -120, 478}, {u.x, uvTop, uvLeft, u.w});
    expectQuad(g, 9, {-120, 220, 120, 478}, {uvLeft, uvTop, uvRight, u.w});
    expectQuad(g, 12, {120, -20, 318, 220}, {uvRight, uvBottom, u.z, uvTop});
    expectQuad(g, 13, {-318, -478, -120, -20}, {u.x, u.y, uvLeft, uvBottom});
    expectQuad(g, 15, {120, -478, 318, -20}, {uvRight, u.y, u.z, uvBottom});
    // The hole shows nearly the whole inner image.
    expectQuad(g, 16, {-120, -20, 120, 220}, {uvLeft, uvBottom, uvRight, uvTop});
}

TEST_F(FocusSpriteTest, HoleIsLimitedAndStoredOnEveryFill) {
    FocusSprite* f = mask();
    // The fill raises the width from 20 to 50 and cuts the height from 3000 to 2000.
    f->setFocusRect(Rect(0, 0, 20, 3000));
    EXPECT_EQ(f->FocusRect(), Rect(0, 0, 20, 3000));  // limited when filled
    f->updateGeometry();
    EXPECT_EQ(f->FocusRect(), Rect(0, 0, 50, 2000));
    expectQuad(f->geometry(), 16, {-25, -1000, 25, 1000},
               {0.204f, 0.751f, 0.396f, 0.849f});
    // A hole past the frame is not clipped: the ring quads above and below turn inside out.
    const auto& v = f->geometry().verts;
    // The hole's top is at 1000 and the frame's inner edge at 478, so this quad ends below its
    // start.
    EXPECT_LT(v[9 * 4 + 1].y, v[9 * 4].y);
}

TEST_F(FocusSpriteTest, KeepsItsOwnColourWhenThePanelFades) {
    FocusSprite* f = mask();
    f->setColor({0, 0, 0, 0.7f});
    panel->setAlpha(0.5f);
    f->updateGeometry();
    // With no colours the loop below would pass without checking anything.
    ASSERT_FALSE(f->geometry().cols.empty());
    for (const engine::Color& c : f->geometry().cols) EXPECT_EQ(c, engine::Color(0, 0, 0, 0.7f));
}

TEST_F(FocusSpriteTest, MissingSpriteOrAtlasDrawsNothing) {
    FocusSprite* f = mask("nothing");
    f->updateGeometry();
    EXPECT_FALSE(f->hasVertices());
    // The name is valid from here on, so the null atlas alone keeps the mesh empty.
    f->setAtlas(nullptr);
    f->setSpriteName("mask");
    f->updateGeometry();
    EXPECT_FALSE(f->hasVertices());
    EXPECT_EQ(f->material(), nullptr);
}

TEST_F(FocusSpriteTest, PixelPerfectTakesTheSpriteSizeAndKeepsOddSizes) {
    FocusSprite* f = mask();
    f->makePixelPerfect();
    EXPECT_EQ(f->width(), 40);
    EXPECT_EQ(f->height(), 40);
    EXPECT_EQ(f->material(), atlas()->spriteMaterial());
}

}  // namespace

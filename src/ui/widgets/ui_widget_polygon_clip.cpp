/*
 * Turns a rectangle, its texture edges and a few numbers into coloured quads for two shapes, a
 * regular polygon and a flower. A widget's onFill asks its source for texture edges and a colour;
 * on success drawShape passes them to draw together with the drawing rectangle and the widget's
 * numbers. Both draw methods place points through Ellipses, by direction from the centre, and hand
 * four corners at a time to a QuadSink over the caller's lists. The polygon's draw is static and
 * works from its arguments alone, while the flower's also reads msita and mrate from the widget.
 */
#include "ui/widgets/ui_widget_polygon_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/widgets/quad_sink.h"

namespace ui {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegToRad = 0.0174532924f;

// Directions (x, y) stand for points on the ellipse inscribed in the drawing rectangle and,
// for the texture, on the one inscribed in the texture rectangle.
struct Ellipses {
    // The order of declaration matters: members are initialised in this order, and the half sizes
    // are computed from the centres before them. For l = 0 and r = 100, cx and hw are both 50, so
    // direction (1, 0) lands on x = 100.
    float cx, cy, hw, hh, cu, cv, hu, hv;
    Ellipses(float l, float r, float b, float t, float ul, float ur, float vb, float vt)
        : cx((l + r) / 2), cy((b + t) / 2), hw(r - cx), hh(t - cy), cu((ul + ur) / 2),
          cv((vb + vt) / 2), hu(ur - cu), hv(vt - cv) {}
    engine::Vec2 point(float x, float y) const { return {cx + hw * x, cy + hh * y}; }
    engine::Vec2 uv(float x, float y) const { return {cu + hu * x, cv + hv * y}; }
};

}  // namespace

void UIWidgetPolygonClip::setSides(int32_t v) {
    mSides = v;
    markAsChanged();
}

void UIWidgetPolygonClip::setSidesToDraw(int32_t v) {
    mSidesToDraw = v;
    markAsChanged();
}

void UIWidgetPolygonClip::setPhase(float v) {
    mPhase = v;
    markAsChanged();
}

// Walks the rim clockwise with one direction (x, y) that carries over between quads, so each quad
// starts on the corner where the last one ended. With sides 6, num 5 and phase 0 the step is 60
// degrees and three quads come out: rim angles 0, 60, 120, then 120, 180, 240, then 240, 300 and
// the centre again.
void UIWidgetPolygonClip::draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                               std::vector<engine::Color>& cols, float l, float r, float b,
                               float t, float ul, float ur, float vb, float vt, int sides, int num,
                               float phase, engine::Color color) {
    if (sides < 3 || num < 3) return;
    const Ellipses e(l, r, b, t, ul, ur, vb, vt);
    const float delta = kTwoPi / static_cast<float>(sides);
    const float s = std::sin(delta), c = std::cos(delta);
    float x = 0, y = 1;
    if (phase != 0) {
        const float phi = phase * kDegToRad;
        x = std::sin(phi);
        y = std::cos(phi);
    }
    // Clockwise turn by delta. The new x waits in nx because the line for y still needs the old
    // one; with a step of 90 degrees (0, 1) becomes (1, 0).
    auto rotate = [&] {
        const float nx = x * c + y * s;
        y = y * c - x * s;
        x = nx;
    };
    // More sectors than sides would go round again over the first ones, so the count stops at a
    // full turn.
    const int count = std::min(sides, num);
    const int repeats = (count + 1) / 2;
    QuadSink sink(verts, uvs, cols);
    for (int k = 0; k < repeats; ++k) {
        std::array<engine::Vec2, 4> p, u;
        p[0] = e.point(0, 0);
        u[0] = e.uv(0, 0);
        p[1] = e.point(x, y);
        u[1] = e.uv(x, y);
        rotate();
        p[2] = e.point(x, y);
        u[2] = e.uv(x, y);
        // The last sector of an odd count has no partner; turning once more here would draw a
        // sector too many.
        if (count % 2 != 0 && k == repeats - 1) {
            p[3] = p[0];
            u[3] = u[0];
        } else {
            rotate();
            p[3] = e.point(x, y);
            u[3] = e.uv(x, y);
        }
        sink.addQuad(p, u, color);
    }
}

void UIWidgetPolygonClip::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.value("mSides", &UIWidgetPolygonClip::mSides)
        .value("mSidesToDraw", &UIWidgetPolygonClip::mSidesToDraw)
        .value("mPhase", &UIWidgetPolygonClip::mPhase);
}

void UISpritePolygonClip::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                                 std::vector<engine::Color>& cols) {
    engine::Vec4 uv;
    engine::Color colour;
    // When sourceForFill returns false, nothing is drawn and the three lists stay as they were.
    if (sourceForFill(uv, colour)) drawShape(verts, uvs, cols, uv, colour);
}

void UISpritePolygonClip::describe(engine::Fields& f) {
    UIWidgetPolygonClip::describe(f);
    SpriteSource::describe<UISpritePolygonClip>(f);
}

void UITexturePolygonClip::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                      std::vector<engine::Color>& cols) {
    engine::Vec4 uv;
    engine::Color colour;
    if (sourceForFill(uv, colour)) drawShape(verts, uvs, cols, uv, colour);
}

void UITexturePolygonClip::describe(engine::Fields& f) {
    UIWidgetPolygonClip::describe(f);
    describeTextureSource<UITexturePolygonClip>(f);
}

void UIWidgetFlowerClip::setSides(int32_t v) {
    mSides = v;
    markAsChanged();
}

void UIWidgetFlowerClip::setSidesToDraw(int32_t v) {
    mSidesToDraw = v;
    markAsChanged();
}

void UIWidgetFlowerClip::setPhase(float v) {
    mPhase = v;
    markAsChanged();
}

void UIWidgetFlowerClip::setSita(float v) {
    msita = v;
    markAsChanged();
}

void UIWidgetFlowerClip::setRate(float v) {
    mrate = v;
    markAsChanged();
}

// Works out each petal from its own index, with the axis at theta and the side points sigma before
// and after it. With sides 4, sita 30 and phase 0 the axes stand at 0, 90, 180 and 270 degrees,
// and the first petal's side points at -30 and 30.
void UIWidgetFlowerClip::draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                              std::vector<engine::Color>& cols, float l, float r, float b,
                              float t, float ul, float ur, float vb, float vt, int sides, int num,
                              float phase, engine::Color color) const {
    // At most 360 / sita petals fit; sita 0 sets no limit. The quotient is compared as a
    // float so that a tiny sita cannot overflow an integer conversion.
    if (msita != 0) {
        // Both numbers must fit, not just the smaller one that gets drawn: sita 30 gives q = 12,
        // so sides 4 with num 20 draws nothing.
        const float q = std::trunc(360.0f / msita);
        if (q < static_cast<float>(sides) || q < static_cast<float>(num)) return;
    }
    const int count = std::min(sides, num);
    // Since count is never above sides, this also keeps a zero out of the division by sides below.
    if (count < 1) return;
    const Ellipses e(l, r, b, t, ul, ur, vb, vt);
    const float delta = kTwoPi / static_cast<float>(sides);
    const float sigma = msita * 3.14159274f * 2 / 360;
    const float phi = phase * kDegToRad;
    QuadSink sink(verts, uvs, cols);
    for (int i = 0; i < count; ++i) {
        const float theta = delta * static_cast<float>(i) + phi;
        const float a = theta - sigma, c = theta + sigma;
        // Texture points pair with the corners in order: centre with bottom middle, first side
        // with left middle, tip with top middle, second side with right middle. The picture
        // therefore turns with its petal and stands upright on one that points straight up.
        sink.addQuad({e.point(0, 0), e.point(mrate * std::sin(a), mrate * std::cos(a)),
                      e.point(std::sin(theta), std::cos(theta)),
                      e.point(mrate * std::sin(c), mrate * std::cos(c))},
                     {engine::Vec2{e.cu, vb}, {ul, e.cv}, {e.cu, vt}, {ur, e.cv}}, color);
    }
}

void UIWidgetFlowerClip::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.value("mSides", &UIWidgetFlowerClip::mSides)
        .value("mSidesToDraw", &UIWidgetFlowerClip::mSidesToDraw)
        .value("mPhase", &UIWidgetFlowerClip::mPhase)
        .value("msita", &UIWidgetFlowerClip::msita)
        .value("mrate", &UIWidgetFlowerClip::mrate);
}

void UITextureFlowerClip::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                      std::vector<engine::Color>& cols) {
    engine::Vec4 uv;
    engine::Color colour;
    if (sourceForFill(uv, colour)) drawShape(verts, uvs, cols, uv, colour);
}

void UITextureFlowerClip::describe(engine::Fields& f) {
    UIWidgetFlowerClip::describe(f);
    describeTextureSource<UITextureFlowerClip>(f);
}

}  // namespace ui

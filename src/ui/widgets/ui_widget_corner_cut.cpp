/*
 * Draws rectangles with their corners cut off along straight diagonals. The texture and sprite
 * variants ask their source for texture edges and a colour in onFill() and hand both to drawCut(),
 * which adds the drawing rectangle and the eight cut lengths and calls draw(). draw() does not
 * limit the cuts itself; markAsChanged(), which the setters call after storing, brings them into
 * range.
 */
#include "ui/widgets/ui_widget_corner_cut.h"

#include <algorithm>
#include <array>

#include "ui/widgets/quad_sink.h"

namespace ui {

void UIWidgetCornerCut::setCuts(int x, int y) {
    mTopLeft = mTopRight = mBottomLeft = mBottomRight = x;
    mLeftTop = mRightTop = mLeftBottom = mRightBottom = y;
    markAsChanged();
}

void UIWidgetCornerCut::setCuts(int topLeft, int leftTop, int topRight, int rightTop,
                                int bottomLeft, int leftBottom, int bottomRight, int rightBottom) {
    mTopLeft = topLeft;
    mLeftTop = leftTop;
    mTopRight = topRight;
    mRightTop = rightTop;
    mBottomLeft = bottomLeft;
    mLeftBottom = leftBottom;
    mBottomRight = bottomRight;
    mRightBottom = rightBottom;
    markAsChanged();
}

void UIWidgetCornerCut::markAsChanged() {
    // The limit is written back into the fields: a cut of 50 on a widget 30 wide becomes 30 and
    // stays 30 when the widget widens. The inner max keeps the upper bound from falling below 0,
    // as std::clamp requires.
    for (int32_t* cut : {&mTopLeft, &mTopRight, &mBottomLeft, &mBottomRight}) {
        *cut = std::clamp(*cut, 0, std::max(0, width()));
    }
    for (int32_t* cut : {&mLeftTop, &mRightTop, &mLeftBottom, &mRightBottom}) {
        *cut = std::clamp(*cut, 0, std::max(0, height()));
    }
    UIWidget::markAsChanged();
}

void UIWidgetCornerCut::draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                             std::vector<engine::Color>& cols, float l, float r, float b, float t,
                             float ul, float ur, float vb, float vt, int tl, int lt, int tr,
                             int rt, int bl, int lb, int br, int rb, engine::Color color) {
    // A rectangle without area has no texture mapping (and nothing to show).
    if (r == l || t == b) return;
    const float du = (ur - ul) / (r - l), dv = (vt - vb) / (t - b);

    // At most eight entries are filled: four cut corners give eight points, and only the odd
    // counts 5 and 7 get one added.
    std::array<engine::Vec2, 9> points;
    size_t n = 0;
    auto corner = [&](bool cut, engine::Vec2 first, engine::Vec2 second, engine::Vec2 plain) {
        if (cut) {
            points[n++] = first;
            points[n++] = second;
        } else {
            points[n++] = plain;
        }
    };
    const float ftl = static_cast<float>(tl), flt = static_cast<float>(lt);
    const float ftr = static_cast<float>(tr), frt = static_cast<float>(rt);
    const float fbl = static_cast<float>(bl), flb = static_cast<float>(lb);
    const float fbr = static_cast<float>(br), frb = static_cast<float>(rb);
    // The outline runs clockwise from the left edge. Both lengths must be non-zero for a cut; with
    // l = 0, t = 100, tl = 20 and lt = 10 the corner (0, 100) becomes (0, 90) and (20, 100).
    corner(tl != 0 && lt != 0, {l, t - flt}, {l + ftl, t}, {l, t});
    corner(tr != 0 && rt != 0, {r - ftr, t}, {r, t - frt}, {r, t});
    corner(br != 0 && rb != 0, {r, b + frb}, {r - fbr, b}, {r, b});
    corner(bl != 0 && lb != 0, {l + fbl, b}, {l, b + flb}, {l, b});
    // The quads below need an even count, so an odd outline repeats its first point and the last
    // quad folds into a triangle.
    if (n % 2 != 0) points[n++] = points[0];

    // Taken from the position in the uncut rectangle, so a cut removes part of the picture without
    // moving the rest.
    auto uvOf = [&](engine::Vec2 p) { return engine::Vec2{ul + du * (p.x - l), vb + dv * (p.y - b)}; };
    QuadSink sink(verts, uvs, cols);
    // Each quad starts at points[0] and shares an edge with the one before: eight points give
    // (0,1,2,3), (0,3,4,5) and (0,5,6,7).
    for (size_t i = 2; i < n; i += 2) {
        const std::array<engine::Vec2, 4> quad{points[0], points[i - 1], points[i], points[i + 1]};
        sink.addQuad(quad, {uvOf(quad[0]), uvOf(quad[1]), uvOf(quad[2]), uvOf(quad[3])}, color);
    }
}

void UIWidgetCornerCut::drawCut(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                                std::vector<engine::Color>& cols, engine::Vec4 uv,
                                engine::Color color) const {
    const engine::Vec4 d = drawingDimensions();
    // The vectors hold left, bottom, right, top, while draw() takes left, right, bottom, top,
    // hence the order x, z, y, w.
    draw(verts, uvs, cols, d.x, d.z, d.y, d.w, uv.x, uv.z, uv.y, uv.w, mTopLeft, mLeftTop,
         mTopRight, mRightTop, mBottomLeft, mLeftBottom, mBottomRight, mRightBottom, color);
}

void UIWidgetCornerCut::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // Values written here skip setCuts() and are limited at the next markAsChanged().
    f.value("mTopLeft", &UIWidgetCornerCut::mTopLeft)
        .value("mLeftTop", &UIWidgetCornerCut::mLeftTop)
        .value("mTopRight", &UIWidgetCornerCut::mTopRight)
        .value("mRightTop", &UIWidgetCornerCut::mRightTop)
        .value("mBottomLeft", &UIWidgetCornerCut::mBottomLeft)
        .value("mLeftBottom", &UIWidgetCornerCut::mLeftBottom)
        .value("mBottomRight", &UIWidgetCornerCut::mBottomRight)
        .value("mRightBottom", &UIWidgetCornerCut::mRightBottom);
}

void UITextureCornerCut::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                                std::vector<engine::Color>& cols) {
    engine::Vec4 uv;
    engine::Color colour;
    // When the source answers false, the buffers stay untouched and the widget shows nothing.
    if (sourceForFill(uv, colour)) drawCut(verts, uvs, cols, uv, colour);
}

void UITextureCornerCut::describe(engine::Fields& f) {
    UIWidgetCornerCut::describe(f);
    describeTextureSource<UITextureCornerCut>(f);
}

void UISpriteCornerCut::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                               std::vector<engine::Color>& cols) {
    engine::Vec4 uv;
    engine::Color colour;
    if (sourceForFill(uv, colour)) drawCut(verts, uvs, cols, uv, colour);
}

void UISpriteCornerCut::describe(engine::Fields& f) {
    UIWidgetCornerCut::describe(f);
    SpriteSource::describe<UISpriteCornerCut>(f);
}

}  // namespace ui

/*
 * Fills a disc or a ring with quads that each show the same inner part of one sprite. Both fills
 * start with prepareFill, which finds the sprite, sizes the widget through the virtual
 * makePixelPerfect and returns the texture edges; without them nothing is drawn. The corners then
 * come from onCircle, which spreads points evenly around the origin, and go out through a
 * QuadSink. The radius and count members drive the geometry, and they can also be set through
 * describe.
 */
#include "ui/widgets/ui_sprite_circle.h"

#include <array>
#include <cmath>

#include "engine/render/texture.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

namespace {

constexpr float kTwoPi = 6.28318530718f;

engine::Vec2 onCircle(float radius, int j, int n) {
    const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(n);
    return {radius * std::cos(a), radius * std::sin(a)};
}

}  // namespace

UISpriteRadial::UISpriteRadial()
    : m_sprite(*this, SpriteSource::Policy{.atlasWriteKeepsRecord = true,
                                           .setAtlasSpriteMarksSet = false}) {}

std::optional<engine::Vec4> UISpriteRadial::prepareFill() {
    const auto texture = mainTexture();
    // This check comes before the sizing, so a widget without a texture or sprite keeps its
    // present dimensions.
    if (!texture || !m_sprite.lookUp()) return std::nullopt;
    makePixelPerfect();
    const gui::UISpriteData* sprite = m_sprite.lookUp(!m_sprite.spriteSet());
    if (!sprite) return std::nullopt;
    return edges(pixelRectToUv(innerPixelRect(*sprite), static_cast<float>(texture->width()),
                               static_cast<float>(texture->height())));
}

engine::Vec4 UISpriteRadial::radialRect(float radius) const {
    const float px = pivotOffset().x;
    return {-px * radius, -px * radius, radius - px * radius, radius - px * radius};
}

void UISpriteCircle::setCount(int32_t count) {
    // Clearing the lowest bit keeps the count even, which the pairing of corners in onFill relies
    // on: 9 becomes 8, and 5 or a negative count becomes 6.
    mCount = count < 6 ? 6 : (count & ~1);
    markAsChanged();
}

void UISpriteCircle::setRadius(float radius) {
    mRadius = radius;
    markAsChanged();
}

engine::Vec4 UISpriteCircle::drawingDimensions() const { return radialRect(mRadius); }

void UISpriteCircle::makePixelPerfect() {
    // Truncation comes before doubling, so a radius of 99.9 gives a side of 198, not 199.
    const int w = 2 * static_cast<int>(mRadius);
    setDimensions(w, w);
}

void UISpriteCircle::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                            std::vector<engine::Color>& cols) {
    const std::optional<engine::Vec4> uv = prepareFill();
    if (!uv) return;
    const int n = mCount;
    // A polygon of n corners is cut into (n - 2) / 2 slices. The described field is bound directly
    // and does not pass through setCount, so counts below 4, which give no slice, are stopped
    // here.
    const int q = (n - 2) / 2;
    if (q < 1) return;
    const int m = n / 2;
    const engine::Color colour = fillColour(*this, FillColour::Own);
    QuadSink sink(verts, uvs, cols);
    for (int k = 0; k < q; ++k) {
        // The slices run from corner m, at the far left, to corner 0 at the right, and neighbours
        // share an edge. With n = 6, m is 3 and the two quads use corners 2, 3, 4, 1 and then 1,
        // 4, 5, 0. For an even n the indices stay within 0 to n - 1.
        sink.addQuad({onCircle(mRadius, m - 1 - k, n), onCircle(mRadius, m + k, n),
                      onCircle(mRadius, m + k + 1, n), onCircle(mRadius, m - 2 - k, n)},
                     {engine::Vec2{uv->x, uv->y}, {uv->x, uv->w}, {uv->z, uv->w}, {uv->z, uv->y}},
                     colour);
    }
}

void UISpriteCircle::describe(engine::Fields& f) {
    UIWidget::describe(f);
    SpriteSource::describe<UISpriteRadial>(f);
    f.value("mRadius", &UISpriteCircle::mRadius).value("mCount", &UISpriteCircle::mCount);
}

engine::Vec4 UISpriteRing::drawingDimensions() const { return radialRect(mOuterRadius); }

void UISpriteRing::makePixelPerfect() {
    const int w = 2 * static_cast<int>(mOuterRadius);
    setDimensions(w, w);
}

void UISpriteRing::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                          std::vector<engine::Color>& cols) {
    const std::optional<engine::Vec4> uv = prepareFill();
    if (!uv) return;
    const int n = mCount;
    // The start position indexes the table of four orders below, so a value outside 0 to 3 must
    // not get past this line. The widget has already been sized by then.
    if (n < 1 || mStartPos < 0 || mStartPos > 3) return;
    const engine::Color colour = fillColour(*this, FillColour::Own);
    QuadSink sink(verts, uvs, cols);
    for (int j = 0; j < n; ++j) {
        // The last segment wraps to point 0 and closes the ring: with 16 segments, segment 15
        // joins points 15 and 0.
        const int k = j + 1 < n ? j + 1 : 0;
        const engine::Vec2 ij = onCircle(mInnerRadius, j, n), ik = onCircle(mInnerRadius, k, n);
        const engine::Vec2 oj = onCircle(mOuterRadius, j, n), ok = onCircle(mOuterRadius, k, n);
        // Each start position turns the picture a quarter turn on the segment.
        const std::array<std::array<engine::Vec2, 4>, 4> orders{{{ij, ik, ok, oj},
                                                                  {ik, ok, oj, ij},
                                                                  {ok, oj, ij, ik},
                                                                  {oj, ij, ik, ok}}};
        // At start position 0, v grows along the segment from j to k and u grows from the inner to
        // the outer edge. At 1, v grows outwards and u runs from k back to j.
        sink.addQuad(orders[static_cast<size_t>(mStartPos)],
                     {engine::Vec2{uv->x, uv->y}, {uv->x, uv->w}, {uv->z, uv->w}, {uv->z, uv->y}},
                     colour);
    }
}

void UISpriteRing::describe(engine::Fields& f) {
    UIWidget::describe(f);
    SpriteSource::describe<UISpriteRadial>(f);
    // These members have no setters in the class and arrive unchecked, which is why onFill tests
    // the count and the start position itself.
    f.value("mInnerRadius", &UISpriteRing::mInnerRadius)
        .value("mOuterRadius", &UISpriteRing::mOuterRadius)
        .value("mCount", &UISpriteRing::mCount)
        .value("mStartPos", &UISpriteRing::mStartPos);
}

}  // namespace ui

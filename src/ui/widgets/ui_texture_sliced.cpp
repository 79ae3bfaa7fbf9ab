/*
 * Builds the mesh of a nine-sliced texture. The setters store a border and mark the widget as
 * changed; onFill() turns the four borders into two inner cut lines per axis, once in texture
 * coordinates and once in local units, and adds the quads between them. Both sets of lines must
 * stay in step, or the picture shifts inside its frame.
 */
#include "ui/widgets/ui_texture_sliced.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

// Stored as given, without clamping or an equality check, so setting the same value again also
// marks the widget.
void UITextureSliced::setTop(int32_t v) {
    mTop = v;
    markAsChanged();
}

void UITextureSliced::setBottom(int32_t v) {
    mBottom = v;
    markAsChanged();
}

void UITextureSliced::setLeft(int32_t v) {
    mLeft = v;
    markAsChanged();
}

void UITextureSliced::setRight(int32_t v) {
    mRight = v;
    markAsChanged();
}

void UITextureSliced::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                             std::vector<engine::Color>& cols) {
    const engine::Vec4 d = drawingDimensions();
    const engine::Rect u = uvRect();
    float pw = d.z, ph = d.w;
    if (const auto texture = mainTexture()) {
        pw = static_cast<float>(texture->width()) * u.width;
        ph = static_cast<float>(texture->height()) * u.height;
    }
    // A texture split at a fraction of the drawn pixels, the fraction kept within 0..1 (no
    // pixels at all give the far edge rather than a division by zero).
    auto split = [](float from, float to, float pixels, float size) {
        const float f = size == 0 ? 1.0f : std::clamp(pixels / size, 0.0f, 1.0f);
        return from + (to - from) * f;
    };
    // The top is measured down from yMax and the bottom up from yMin. With a 64-pixel-high texture
    // shown whole, mTop = 16 gives f = 0.25 and vt = 0.75.
    const float vt = mTop < 1 ? u.yMax() : split(u.yMax(), u.yMin(), static_cast<float>(mTop), ph);
    const float vb =
        mBottom < 1 ? u.yMin() : split(u.yMin(), u.yMax(), static_cast<float>(mBottom), ph);
    const float ul = mLeft < 1 ? u.xMin() : split(u.xMin(), u.xMax(), static_cast<float>(mLeft), pw);
    const float ur =
        mRight < 1 ? u.xMax() : split(u.xMax(), u.xMin(), static_cast<float>(mRight), pw);
    // The borders keep their size whatever the widget's, and the middle takes the rest: d.x = 0,
    // d.z = 200, mLeft = 20 and mRight = 30 give xl = 20 and xr = 170.
    const float xl = d.x + static_cast<float>(mLeft), xr = d.z - static_cast<float>(mRight);
    const float yb = d.y + static_cast<float>(mBottom), yt = d.w - static_cast<float>(mTop);

    const engine::Color c =
        fillColour(*this, FillColour::FinalAlphaPremultipliedWhenSource, premultipliedAlpha());
    QuadSink sink(verts, uvs, cols);
    const bool top = mTop >= 1, bottom = mBottom >= 1, left = mLeft >= 1, right = mRight >= 1;
    if (top && left) sink.addQuad({d.x, yt, xl, d.w}, {u.xMin(), vt, ul, u.yMax()}, c);
    if (top) sink.addQuad({xl, yt, xr, d.w}, {ul, vt, ur, u.yMax()}, c);
    if (top && right) sink.addQuad({xr, yt, d.z, d.w}, {ur, vt, u.xMax(), u.yMax()}, c);
    if (left) sink.addQuad({d.x, yb, xl, yt}, {u.xMin(), vb, ul, vt}, c);
    // Needs no condition: a border of 0 puts its inner line on the outer edge, in position and
    // texture alike, so the centre then reaches that far.
    sink.addQuad({xl, yb, xr, yt}, {ul, vb, ur, vt}, c);
    if (right) sink.addQuad({xr, yb, d.z, yt}, {ur, vb, u.xMax(), vt}, c);
    if (bottom && left) sink.addQuad({d.x, d.y, xl, yb}, {u.xMin(), u.yMin(), ul, vb}, c);
    if (bottom) sink.addQuad({xl, d.y, xr, yb}, {ul, u.yMin(), ur, vb}, c);
    if (bottom && right) sink.addQuad({xr, d.y, d.z, yb}, {ur, u.yMin(), u.xMax(), vb}, c);
}

void UITextureSliced::describe(engine::Fields& f) {
    UITexture::describe(f);
    f.value("mTop", &UITextureSliced::mTop)
        .value("mBottom", &UITextureSliced::mBottom)
        .value("mLeft", &UITextureSliced::mLeft)
        .value("mRight", &UITextureSliced::mRight);
}

}  // namespace ui

/*
 * Turns rectangles into the vertices, texture coordinates and colours of a widget's fill lists,
 * and computes the pixel, texture and widget rectangles that such quads are made from. The three
 * lists grow together, four entries a quad, so equal indices belong to one vertex.
 */
#include "ui/widgets/quad_sink.h"

#include "gui/atlas.h"

namespace ui {

void QuadSink::addQuad(const std::array<engine::Vec2, 4>& positions,
                       const std::array<engine::Vec2, 4>& uvs, engine::Color colour) {
    for (int i = 0; i < 4; ++i) {
        m_verts.emplace_back(positions[i].x, positions[i].y, 0.0f);
        m_uvs.push_back(uvs[i]);
        m_cols.push_back(colour);
    }
}

void QuadSink::addQuad(engine::Vec4 xy, engine::Vec4 uv, engine::Color colour) {
    addQuad({engine::Vec2{xy.x, xy.y}, {xy.x, xy.w}, {xy.z, xy.w}, {xy.z, xy.y}},
            {engine::Vec2{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}}, colour);
}

engine::Rect pixelRectToUv(engine::Rect pixels, float textureWidth, float textureHeight) {
    if (textureWidth == 0 || textureHeight == 0) return pixels;
    // Pixel y runs down and v runs up, so the lower edge gives v: a 32 x 16 rectangle at (0, 0) of
    // a 128 x 64 texture becomes (0, 0.75, 0.25, 0.25).
    return {pixels.x / textureWidth, 1 - (pixels.y + pixels.height) / textureHeight,
            pixels.width / textureWidth, pixels.height / textureHeight};
}

engine::Rect innerPixelRect(const gui::UISpriteData& s) {
    return {static_cast<float>(s.x + s.borderLeft), static_cast<float>(s.y + s.borderBottom),
            static_cast<float>(s.width - s.borderLeft - s.borderRight),
            static_cast<float>(s.height - s.borderTop - s.borderBottom)};
}

engine::Rect outerPixelRect(const gui::UISpriteData& s) {
    return {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
            static_cast<float>(s.height)};
}

engine::Vec4 trimmedForOddTexture(float w, float h, engine::Vec2 pivot, int textureWidth,
                                  int textureHeight) {
    const float x0 = -pivot.x * w, y0 = -pivot.y * h;
    float x1 = x0 + w, y1 = y0 + h;
    // A widget 100 wide with pivot 0.5 on a texture 25 wide ends at 50 - 100 / 25 = 46. A size of
    // 0 is even and never reaches the division.
    if (textureWidth % 2 != 0) x1 -= w / static_cast<float>(textureWidth);
    if (textureHeight % 2 != 0) y1 -= h / static_cast<float>(textureHeight);
    return {x0, y0, x1, y1};
}

}  // namespace ui

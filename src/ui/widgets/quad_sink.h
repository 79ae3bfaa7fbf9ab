// Appending quads to a widget's fill lists (positions, texture coordinates, colours). A quad is
// four vertices in the order (left, bottom), (left, top), (right, top), (right, bottom) or any
// four given corners, drawn as the triangles (1, 2, 3) and (3, 4, 1); y and v point up.
#pragma once

#include <array>
#include <vector>

#include "engine/math.h"

namespace gui {
struct UISpriteData;
}

namespace ui {

class QuadSink {
public:
    QuadSink(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
             std::vector<engine::Color>& cols)
        : m_verts(verts), m_uvs(uvs), m_cols(cols) {}

    // Four corners with their texture coordinates and one colour.
    void addQuad(const std::array<engine::Vec2, 4>& positions,
                 const std::array<engine::Vec2, 4>& uvs, engine::Color colour);
    // An axis-aligned quad: xy and uv as (left, bottom, right, top).
    void addQuad(engine::Vec4 xy, engine::Vec4 uv, engine::Color colour);

    size_t vertexCount() const { return m_verts.size(); }

private:
    std::vector<engine::Vec3>& m_verts;
    std::vector<engine::Vec2>& m_uvs;
    std::vector<engine::Color>& m_cols;
};

// A pixel rectangle measured from the top-left of a width x height texture as texture
// coordinates (x, y the lower-left corner, v up: bottom = 1 - (y + h) / H). A texture size of
// 0 leaves the rectangle in pixels rather than dividing by zero.
engine::Rect pixelRectToUv(engine::Rect pixels, float textureWidth, float textureHeight);

// The sprite's inner pixel rectangle (its borders removed), still measured from the top-left.
// The vertical offset is the bottom border, as the mask and circle sprites are drawn; the two
// differ only for sprites whose top and bottom borders differ.
engine::Rect innerPixelRect(const gui::UISpriteData& sprite);
// The sprite's whole pixel rectangle.
engine::Rect outerPixelRect(const gui::UISpriteData& sprite);

// The rectangle of a w x h widget around the pivot (fractions from the left and bottom),
// its right edge pulled in by w / texture width when that width is odd, its top likewise, so
// that an odd-sized picture keeps whole texels.
engine::Vec4 trimmedForOddTexture(float w, float h, engine::Vec2 pivot, int textureWidth,
                                  int textureHeight);

// (left, bottom, right, top) of a rectangle.
inline engine::Vec4 edges(engine::Rect r) { return {r.xMin(), r.yMin(), r.xMax(), r.yMax()}; }

}  // namespace ui

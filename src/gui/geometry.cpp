/*
 * Turns rectangles into the flat vertex, texture coordinate and colour arrays that widgets fill,
 * four entries per quad, and produces the triangle indices that draw them.
 */
#include "gui/geometry.h"

namespace gui {

void UIGeometry::clear() {
    verts.clear();
    uvs.clear();
    uv2.clear();
    cols.clear();
}

void UIGeometry::appendQuadIndices(std::vector<int>& out, int firstVertex, int quadCount) {
    out.reserve(out.size() + static_cast<size_t>(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q) {
        // With firstVertex 8, the second quad starts at 12 and adds 12, 13, 14, 14, 15, 12.
        int v = firstVertex + q * 4;
        out.push_back(v);
        out.push_back(v + 1);
        out.push_back(v + 2);
        out.push_back(v + 2);
        out.push_back(v + 3);
        out.push_back(v);
    }
}

void addQuad(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
             std::vector<engine::Color>& cols, engine::Vec4 xy, engine::Vec4 uv,
             engine::Color color) {
    // Both vectors hold (left, bottom, right, top), so the corners pair up in the same order.
    verts.emplace_back(xy.x, xy.y, 0.0f);
    verts.emplace_back(xy.x, xy.w, 0.0f);
    verts.emplace_back(xy.z, xy.w, 0.0f);
    verts.emplace_back(xy.z, xy.y, 0.0f);
    uvs.emplace_back(uv.x, uv.y);
    uvs.emplace_back(uv.x, uv.w);
    uvs.emplace_back(uv.z, uv.w);
    uvs.emplace_back(uv.z, uv.y);
    for (int i = 0; i < 4; ++i) cols.push_back(color);
}

}  // namespace gui

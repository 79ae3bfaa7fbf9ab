// The geometry a widget fills: vertices in the widget's local units (y up), texture
// coordinates (v up), colours and a second coordinate channel carrying (1 - saturation,
// brighten). Four consecutive vertices form one quad, drawn as the triangles (1, 2, 3) and
// (3, 4, 1); a plain quad is (left, bottom), (left, top), (right, top), (right, bottom).
#pragma once

#include <vector>

#include "engine/math.h"

namespace gui {

class UIGeometry {
public:
    std::vector<engine::Vec3> verts;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Vec2> uv2;
    std::vector<engine::Color> cols;

    bool hasVertices() const { return !verts.empty(); }
    int quadCount() const { return static_cast<int>(verts.size() / 4); }
    void clear();

    // Triangle indices of the quads, starting at `firstVertex`: (0, 1, 2), (2, 3, 0) per quad.
    static void appendQuadIndices(std::vector<int>& out, int firstVertex, int quadCount);
};

// Appends one quad with its four texture coordinates and one colour.
void addQuad(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
             std::vector<engine::Color>& cols, engine::Vec4 xy, engine::Vec4 uv,
             engine::Color color);

}  // namespace gui

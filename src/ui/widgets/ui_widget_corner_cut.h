// Widgets drawn as a rectangle with chamfered corners: each corner can be cut off by a straight
// diagonal with its own length along the horizontal and the vertical edge. The picture keeps
// the coordinates an uncut rectangle would have; the cut corners are simply left out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/widget.h"
#include "ui/widgets/sprite_source.h"
#include "ui/widgets/texture_source.h"

namespace ui {

class UIWidgetCornerCut : public gui::UIWidget {
public:
    int32_t cutTopLeft() const { return mTopLeft; }
    int32_t cutLeftTop() const { return mLeftTop; }
    int32_t cutTopRight() const { return mTopRight; }
    int32_t cutRightTop() const { return mRightTop; }
    int32_t cutBottomLeft() const { return mBottomLeft; }
    int32_t cutLeftBottom() const { return mLeftBottom; }
    int32_t cutBottomRight() const { return mBottomRight; }
    int32_t cutRightBottom() const { return mRightBottom; }

    // The four horizontal cuts to x and the four vertical cuts to y.
    void setCuts(int x, int y);
    void setCuts(int topLeft, int leftTop, int topRight, int rightTop, int bottomLeft,
                 int leftBottom, int bottomRight, int rightBottom);

    // Clamps the horizontal cuts to [0, width] and the vertical ones to [0, height] first; a
    // clamped cut keeps its value when the widget grows again.
    void markAsChanged() override;

    // Appends the chamfered rectangle l..r, b..t as a fan of quads over its 4 to 8 outline
    // points, texture coordinates mapped linearly from ul..ur, vb..vt. A rectangle without
    // area draws nothing.
    static void draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                     std::vector<engine::Color>& cols, float l, float r, float b, float t,
                     float ul, float ur, float vb, float vt, int tl, int lt, int tr, int rt,
                     int bl, int lb, int br, int rb, engine::Color color);

    static void describe(engine::Fields& f);

protected:
    // Draws the drawing rectangle with the given texture edges and this widget's cuts.
    void drawCut(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                 std::vector<engine::Color>& cols, engine::Vec4 uv, engine::Color color) const;

    int32_t mTopLeft = 0;
    int32_t mLeftTop = 0;
    int32_t mTopRight = 0;
    int32_t mRightTop = 0;
    int32_t mBottomLeft = 0;
    int32_t mLeftBottom = 0;
    int32_t mBottomRight = 0;
    int32_t mRightBottom = 0;
};

// A whole texture (or a material's) through a texture-coordinate rectangle, corners cut.
class UITextureCornerCut : public WithTextureSource<UIWidgetCornerCut> {
public:
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);
};

// One sprite of an atlas (its whole pixel rectangle; borders play no part), corners cut.
class UISpriteCornerCut : public WithSpriteSource<UIWidgetCornerCut> {
public:
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);
};

}  // namespace ui

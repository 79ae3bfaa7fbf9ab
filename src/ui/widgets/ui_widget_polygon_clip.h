// Widgets whose picture is cut to a shape computed from a few numbers: the regular polygon
// inscribed in the rectangle (an ellipse's when it is not square), or some of its sectors,
// and a flower of kite-shaped petals around the centre, each showing the same picture.
// Angles run clockwise from straight up; every property write marks the widget changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/widget.h"
#include "ui/widgets/sprite_source.h"
#include "ui/widgets/texture_source.h"

namespace ui {

class UIWidgetPolygonClip : public gui::UIWidget {
public:
    int32_t sides() const { return mSides; }
    void setSides(int32_t v);
    int32_t sidesToDraw() const { return mSidesToDraw; }
    void setSidesToDraw(int32_t v);
    float phase() const { return mPhase; }
    void setPhase(float v);

    // Sectors of the polygon, two a quad (an odd last one closed by the centre repeated).
    // Fewer than 3 sides or sectors draw nothing.
    static void draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                     std::vector<engine::Color>& cols, float l, float r, float b, float t,
                     float ul, float ur, float vb, float vt, int sides, int num, float phase,
                     engine::Color color);

    static void describe(engine::Fields& f);

protected:
    // Draws the drawing rectangle with the given texture edges and this widget's numbers.
    void drawShape(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                   std::vector<engine::Color>& cols, engine::Vec4 uv, engine::Color color) const {
        const engine::Vec4 d = drawingDimensions();
        draw(verts, uvs, cols, d.x, d.z, d.y, d.w, uv.x, uv.z, uv.y, uv.w, mSides, mSidesToDraw,
             mPhase, color);
    }

    int32_t mSides = 6;
    int32_t mSidesToDraw = 6;
    float mPhase = 0;
};

class UISpritePolygonClip : public WithSpriteSource<UIWidgetPolygonClip> {
public:
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;
    static void describe(engine::Fields& f);
};

class UITexturePolygonClip : public WithTextureSource<UIWidgetPolygonClip> {
public:
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;
    static void describe(engine::Fields& f);
};

class UIWidgetFlowerClip : public gui::UIWidget {
public:
    int32_t sides() const { return mSides; }
    void setSides(int32_t v);
    int32_t sidesToDraw() const { return mSidesToDraw; }
    void setSidesToDraw(int32_t v);
    float phase() const { return mPhase; }
    void setPhase(float v);
    // Half the opening angle of a petal, in degrees.
    float sita() const { return msita; }
    void setSita(float v);
    // Distance of a petal's side points from the centre as a fraction of its tip's.
    float rate() const { return mrate; }
    void setRate(float v);

    // One quad a petal: centre, side point, tip, side point, showing the diamond inscribed in
    // the picture. Nothing when more petals are asked than 360 / sita fit, or fewer than one.
    void draw(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
              std::vector<engine::Color>& cols, float l, float r, float b, float t, float ul,
              float ur, float vb, float vt, int sides, int num, float phase,
              engine::Color color) const;

    static void describe(engine::Fields& f);

protected:
    // Draws the drawing rectangle with the given texture edges and this widget's numbers.
    void drawShape(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                   std::vector<engine::Color>& cols, engine::Vec4 uv, engine::Color color) const {
        const engine::Vec4 d = drawingDimensions();
        draw(verts, uvs, cols, d.x, d.z, d.y, d.w, uv.x, uv.z, uv.y, uv.w, mSides, mSidesToDraw,
             mPhase, color);
    }

    int32_t mSides = 4;
    int32_t mSidesToDraw = 4;
    float mPhase = 0;
    float msita = 30;
    float mrate = 0.5f;
};

class UITextureFlowerClip : public WithTextureSource<UIWidgetFlowerClip> {
public:
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;
    static void describe(engine::Fields& f);
};

}  // namespace ui

// A symmetric picture drawn from half or a quarter of it: the atlas sprite holds the source
// part and the widget adds its mirror images across the centre lines, nine-sliced (borders
// keep their size) or one stretched rectangle per part.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "gui/atlas.h"
#include "gui/widget.h"

namespace ui {

class UISpriteMirror : public gui::UIWidget {
public:
    enum class eSourcePosition : int {
        Top = 0,
        Bottom = 1,
        Left = 2,
        Right = 3,
        TopLeft = 4,
        TopRight = 5,
        BottomLeft = 6,
        BottomRight = 7
    };

    // Writes store without comparing and mark the widget changed.
    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::string& spriteName() const { return mSpriteName; }
    void setSpriteName(std::string name);
    // Stored only: takes effect at the next fill caused by something else.
    void setSourcePosition(eSourcePosition position) { mSourcePosition = position; }
    eSourcePosition sourcePosition() const { return mSourcePosition; }
    bool sliced() const { return mSliced; }
    void setSliced(bool sliced);

    // Three columns (vl..vll..vrr..vr) by three rows (vb..vbb..vtt..vt), column by column from
    // the left and within a column from the bottom; the outer columns and rows only when
    // switched on.
    static void drawSliced(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                           std::vector<engine::Color>& cols, float vl, float vll, float vrr,
                           float vr, float vb, float vbb, float vtt, float vt, float uvl,
                           float uvll, float uvrr, float uvr, float uvb, float uvbb, float uvtt,
                           float uvt, bool left, bool right, bool bottom, bool top,
                           engine::Color col);
    static void drawRect(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                         std::vector<engine::Color>& cols, float vl, float vr, float vb, float vt,
                         float uvl, float uvr, float uvb, float uvt, engine::Color col);

    std::shared_ptr<engine::Material> material() const override;
    // Plain mode: the full picture's size without the seam-side borders, odd sizes raised by
    // one; then the widget base's step.
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::string mSpriteName;
    eSourcePosition mSourcePosition = eSourcePosition::Left;
    bool mSliced = true;
};

}  // namespace ui

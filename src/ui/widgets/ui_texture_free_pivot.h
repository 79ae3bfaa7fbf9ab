// A texture drawn as one quad around a freely chosen pivot point inside the widget (fractions
// of its width and height from the left and bottom edges), independent of the widget's own
// pivot; the hero battle picture is placed this way.
#pragma once

#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/widget.h"
#include "ui/widgets/texture_source.h"

namespace ui {

// The material write keeps the shader set on the widget; the shader write stays in the panel,
// keeps a material and marks changed only without one; pixel-perfect sizes to the texture set
// on the widget only (odd sizes raised by one).
class UITextureFreePivot : public WithTextureSource<gui::UIWidget> {
public:
    UITextureFreePivot();

    engine::Vec2 freePivotOffset() const { return mPivotOffset; }
    // Each component clamped to 0..1; marks the widget changed.
    void setFreePivotOffset(engine::Vec2 offset);

    // Around the free pivot; an odd texture width (the widget width without a texture) pulls
    // the right edge in by width / that width, likewise the top; then the draw region.
    engine::Vec4 drawingDimensions() const override;
    // One quad, drawn even without a texture.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    engine::Vec2 mPivotOffset{0.5f, 0.5f};
};

}  // namespace ui

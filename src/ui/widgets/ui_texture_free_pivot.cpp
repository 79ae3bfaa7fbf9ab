#include "ui/widgets/ui_texture_free_pivot.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

UITextureFreePivot::UITextureFreePivot()
    : WithTextureSource(TextureSource::Policy{.materialWriteClearsShader = false,
                                            .shaderWriteReplacesMaterial = false,
                                            .pixelPerfectUsesMaterialTexture = false}) {}

void UITextureFreePivot::setFreePivotOffset(engine::Vec2 offset) {
    mPivotOffset = {std::clamp(offset.x, 0.0f, 1.0f), std::clamp(offset.y, 0.0f, 1.0f)};
    markAsChanged();
}

engine::Vec4 UITextureFreePivot::drawingDimensions() const {
    int tw = width(), th = height();
    if (const auto texture = mainTexture()) {
        tw = texture->width();
        th = texture->height();
    }
    return applyDrawRegion(trimmedForOddTexture(static_cast<float>(width()),
                                                static_cast<float>(height()), mPivotOffset, tw,
                                                th));
}

void UITextureFreePivot::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                                std::vector<engine::Color>& cols) {
    QuadSink(verts, uvs, cols)
        .addQuad(drawingDimensions(), m_source.uvEdges(),
                 fillColour(*this, FillColour::FinalAlphaPremultipliedWhenSource,
                            m_source.premultipliedAlpha()));
}

void UITextureFreePivot::describe(engine::Fields& f) {
    UIWidget::describe(f);
    describeTextureSource<UITextureFreePivot>(f);
    f.property<UITextureFreePivot, engine::Vec2>(
        "freePivotOffset", [](const UITextureFreePivot& w) { return w.mPivotOffset; },
        [](UITextureFreePivot& w, engine::Vec2 v) { w.setFreePivotOffset(v); });
}

}  // namespace ui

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
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    const float x0 = -mPivotOffset.x * w, y0 = -mPivotOffset.y * h;
    float x1 = x0 + w, y1 = y0 + h;
    int tw = width(), th = height();
    if (const auto texture = mainTexture()) {
        tw = texture->width();
        th = texture->height();
    }
    if (tw % 2 != 0) x1 -= w / static_cast<float>(tw);
    if (th % 2 != 0) y1 -= h / static_cast<float>(th);
    return applyDrawRegion({x0, y0, x1, y1});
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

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

class UITextureFreePivot : public gui::UIWidget {
public:
    UITextureFreePivot();

    engine::Vec2 freePivotOffset() const { return mPivotOffset; }
    // Each component clamped to 0..1; marks the widget changed.
    void setFreePivotOffset(engine::Vec2 offset);

    bool premultipliedAlpha() const { return m_source.premultipliedAlpha(); }
    engine::Rect uvRect() const { return m_source.uvRect(); }
    void setUvRect(engine::Rect rect) { m_source.setUvRect(rect); }

    // ---- overrides ----
    // Around the free pivot; an odd texture width (the widget width without a texture) pulls
    // the right edge in by width / that width, likewise the top; then the draw region.
    engine::Vec4 drawingDimensions() const override;
    std::shared_ptr<engine::Material> material() const override { return m_source.material(); }
    // Keeps the shader set on the widget.
    void setMaterial(std::shared_ptr<engine::Material> material) override {
        m_source.setMaterial(std::move(material));
    }
    std::shared_ptr<engine::Texture> mainTexture() const override {
        return m_source.mainTexture();
    }
    void setMainTexture(std::shared_ptr<engine::Texture> texture) override {
        m_source.setMainTexture(std::move(texture));
    }
    std::shared_ptr<engine::Shader> shader() const override { return m_source.shader(); }
    // Stays in its panel and keeps a material; marks changed only without a material.
    void setShader(std::shared_ptr<engine::Shader> shader) override {
        m_source.setShader(std::move(shader));
    }
    // Sizes to the texture set on the widget only (odd sizes raised by one).
    void makePixelPerfect() override;
    // One quad, drawn even without a texture.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    TextureSource m_source;
    engine::Vec2 mPivotOffset{0.5f, 0.5f};
};

}  // namespace ui

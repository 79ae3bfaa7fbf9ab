// The texture widget: one texture (or a material's) drawn as a quad through a texture
// coordinate rectangle; a negative rectangle width or height mirrors the picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gui/widget.h"

namespace gui {

class UITexture : public UIWidget {
public:
    UITexture();
    ~UITexture() override;

    // The rectangle of the texture drawn, (0, 0, 1, 1) for all of it.
    engine::Rect uvRect() const { return m_uvRect; }
    void setUvRect(engine::Rect rect);
    bool premultipliedAlpha() const { return m_premultiplied; }
    void setPremultipliedAlpha(bool pma);

    // Loads by resource path; a missing texture leaves none (diagnostic logged).
    void setTexturePath(std::string_view path);
    // An unknown shader name leaves the shader unchanged (diagnostic logged).
    void setShaderName(std::string_view name);

    // ---- overrides ----
    std::shared_ptr<engine::Material> material() const override { return m_material; }
    void setMaterial(std::shared_ptr<engine::Material> material) override;
    // The texture set on the widget, else its material's.
    std::shared_ptr<engine::Texture> mainTexture() const override;
    void setMainTexture(std::shared_ptr<engine::Texture> texture) override;
    // The shader set on the widget, else the material's, else the default UI shader when a
    // texture is there to draw.
    std::shared_ptr<engine::Shader> shader() const override;
    void setShader(std::shared_ptr<engine::Shader> shader) override;
    // Sizes the widget to the texture's pixels inside the rectangle.
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<engine::Texture> m_texture;
    std::shared_ptr<engine::Material> m_material;
    std::shared_ptr<engine::Shader> m_shader;
    engine::Rect m_uvRect{0, 0, 1, 1};
    bool m_premultiplied = false;
};

}  // namespace gui

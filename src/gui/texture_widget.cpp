/*
 * Draws one quad from a texture, taking the widget's own texture and shader first and falling back
 * to its material. The setters by path and by name resolve their text to an object, then hand it
 * to the object setters, which all store through setChanged. The size and fill code read the
 * result back through mainTexture, so the fallback applies there too.
 */
#include "gui/texture_widget.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/resources.h"

namespace gui {

UITexture::UITexture() = default;
UITexture::~UITexture() = default;

void UITexture::setUvRect(engine::Rect rect) {
    setChanged(m_uvRect, rect);
}

void UITexture::setPremultipliedAlpha(bool pma) {
    setChanged(m_premultiplied, pma);
}

void UITexture::setTexturePath(std::string_view path) {
    if (path.empty()) {
        setMainTexture(nullptr);
        return;
    }
    auto texture = engine::Resources::loadTexture(path);
    // A failed load is logged but still reaches setMainTexture with null, so the earlier texture
    // is dropped and the material's, if there is one, takes over.
    if (!texture) {
        engine::Log::errorf("UITexture on '{}': no texture '{}'",
                            gameObject() ? gameObject()->path() : std::string("?"), path);
    }
    setMainTexture(texture);
}

void UITexture::setShaderName(std::string_view name) {
    auto shader = engine::Shader::find(name);
    if (!shader) {
        engine::Log::errorf("UITexture on '{}': no shader '{}'",
                            gameObject() ? gameObject()->path() : std::string("?"), name);
        // Returning here keeps the earlier shader; passing the null on would clear it.
        return;
    }
    setShader(shader);
}

void UITexture::setMaterial(std::shared_ptr<engine::Material> material) {
    setChanged(m_material, std::move(material));
}

std::shared_ptr<engine::Texture> UITexture::mainTexture() const {
    // Holding the pointer doesn't stop the texture from being destroyed, so a destroyed one counts
    // as unset.
    if (m_texture && !m_texture->isDestroyed()) return m_texture;
    return m_material ? m_material->mainTexture() : nullptr;
}

void UITexture::setMainTexture(std::shared_ptr<engine::Texture> texture) {
    setChanged(m_texture, std::move(texture));
}

std::shared_ptr<engine::Shader> UITexture::shader() const {
    if (m_shader) return m_shader;
    if (m_material) return m_material->shader();
    // Reached only without a material, so the texture found here is the widget's own.
    if (mainTexture()) return engine::Shader::find("Unlit/Transparent Colored");
    return nullptr;
}

void UITexture::setShader(std::shared_ptr<engine::Shader> shader) {
    setChanged(m_shader, std::move(shader));
}

void UITexture::makePixelPerfect() {
    UIWidget::makePixelPerfect();
    auto tex = mainTexture();
    // Without a texture the size set by the base call stands.
    if (!tex) return;
    // A mirrored rectangle has a negative width or height, hence fabs. A texture 101 wide with a
    // rectangle width of -0.5 gives 50.5, rounds to 51 and is then raised to the even 52.
    int w = static_cast<int>(std::lround(tex->width() * std::fabs(m_uvRect.width)));
    int h = static_cast<int>(std::lround(tex->height() * std::fabs(m_uvRect.height)));
    if ((w & 1) == 1) ++w;
    if ((h & 1) == 1) ++h;
    setDimensions(w, h);
}

void UITexture::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                       std::vector<engine::Color>& cols) {
    // A material without a texture still gets its quad.
    if (!mainTexture() && !m_material) return;
    const engine::Rect& r = m_uvRect;
    // The last two values are the far edges, not a size: the rectangle (1, 0, -1, 1) passes 1, 0,
    // 0, 1, so u runs from 1 to 0 and the picture is mirrored.
    addQuad(verts, uvs, cols, drawingDimensions(), {r.x, r.y, r.x + r.width, r.y + r.height},
            drawingColor(m_premultiplied));
}

void UITexture::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UITexture, std::string>(
        "texture",
        [](const UITexture& t) {
            // Reads the widget's own texture instead of mainTexture(), so a texture that comes
            // from the material isn't reported as set here. The shader property does the same.
            return t.m_texture ? t.m_texture->resourcePath() : std::string();
        },
        [](UITexture& t, std::string path) { t.setTexturePath(path); });
    f.property<UITexture, std::string>(
        "shader",
        [](const UITexture& t) { return t.m_shader ? t.m_shader->name() : std::string(); },
        [](UITexture& t, std::string name) {
            // An empty name stands for no shader of its own, and clears it without a lookup.
            if (name.empty())
                t.setShader(nullptr);
            else
                t.setShaderName(name);
        });
    f.property<UITexture, engine::Rect>(
        "uvRect", [](const UITexture& t) { return t.m_uvRect; },
        [](UITexture& t, engine::Rect r) { t.setUvRect(r); });
    f.property<UITexture, bool>(
        "premultipliedAlpha", [](const UITexture& t) { return t.m_premultiplied; },
        [](UITexture& t, bool v) { t.setPremultipliedAlpha(v); });
}

}  // namespace gui

// The picture source the custom-geometry texture widgets share: a texture (or a material's)
// drawn through a texture-coordinate rectangle, with a shader and a premultiplied-alpha test
// by shader name. The owning widget forwards its texture, material and shader overrides here.
// The flags hold the documented differences between the widgets that use it.
#pragma once

#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/widget.h"

namespace engine {
class Material;
class Shader;
class Texture;
}  // namespace engine

namespace ui {

class TextureSource {
public:
    struct Policy {
        // A material write clears the shader set on the widget.
        bool materialWriteClearsShader = true;
        // A shader write leaves the panel, clears the material and always marks changed;
        // otherwise it keeps the panel and the material and marks changed only without one.
        bool shaderWriteReplacesMaterial = true;
        // Make-pixel-perfect lets the material's main texture stand in for a missing one.
        bool pixelPerfectUsesMaterialTexture = true;
    };

    explicit TextureSource(gui::UIWidget& owner) : m_owner(owner) {}
    TextureSource(gui::UIWidget& owner, Policy policy) : m_owner(owner), m_policy(policy) {}

    // The texture set, else the material's main texture.
    std::shared_ptr<engine::Texture> mainTexture() const;
    void setMainTexture(std::shared_ptr<engine::Texture> texture);
    const std::shared_ptr<engine::Material>& material() const { return mMat; }
    void setMaterial(std::shared_ptr<engine::Material> material);
    // The material's shader, else the one set, else "Unlit/Transparent Colored" (kept).
    std::shared_ptr<engine::Shader> shader() const;
    void setShader(std::shared_ptr<engine::Shader> shader);
    // Whether the material's shader name contains "Premultiplied"; tested again after a
    // material or shader change.
    bool premultipliedAlpha() const;
    engine::Rect uvRect() const { return mRect; }
    void setUvRect(engine::Rect rect);
    // (left, bottom, right, top) of the texture-coordinate rectangle.
    engine::Vec4 uvEdges() const { return {mRect.x, mRect.y, mRect.xMax(), mRect.yMax()}; }
    // Sizes the owner to the texture's pixels, odd sizes raised by one; the owner then runs
    // the widget base's make-pixel-perfect.
    void makePixelPerfect();

    static constexpr const char* kDefaultShader = "Unlit/Transparent Colored";

private:
    gui::UIWidget& m_owner;
    Policy m_policy;
    engine::Rect mRect{0, 0, 1, 1};
    std::shared_ptr<engine::Texture> mTexture;
    std::shared_ptr<engine::Material> mMat;
    mutable std::shared_ptr<engine::Shader> mShader;
    // -1 not yet tested, 0 no, 1 yes.
    mutable int mPMA = -1;
};

// A widget base with a texture source: the texture, material and shader overrides forward to
// it. `Base` derives from gui::UIWidget.
template <typename Base>
class WithTextureSource : public Base {
public:
    WithTextureSource() : m_source(*this) {}
    explicit WithTextureSource(TextureSource::Policy policy) : m_source(*this, policy) {}

    bool premultipliedAlpha() const { return m_source.premultipliedAlpha(); }
    engine::Rect uvRect() const { return m_source.uvRect(); }
    void setUvRect(engine::Rect rect) { m_source.setUvRect(rect); }

    std::shared_ptr<engine::Material> material() const override { return m_source.material(); }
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
    void setShader(std::shared_ptr<engine::Shader> shader) override {
        m_source.setShader(std::move(shader));
    }
    // Sizes to the texture, odd sizes raised by one, then the widget base's step.
    void makePixelPerfect() override {
        m_source.makePixelPerfect();
        gui::UIWidget::makePixelPerfect();
    }

protected:
    // What the fill needs: the texture-coordinate edges and the vertex colour (final alpha,
    // premultiplied when the shader is). False without a texture, so nothing is drawn.
    bool sourceForFill(engine::Vec4& uv, engine::Color& colour) const {
        if (!m_source.mainTexture()) return false;
        uv = m_source.uvEdges();
        colour = this->drawingColor(m_source.premultipliedAlpha());
        return true;
    }

    TextureSource m_source;
};

// Template fields of a widget with a texture source: "texture" (resource path), "shader"
// (name) and "uvRect".
template <typename W>
void describeTextureSource(engine::Fields& f) {
    f.template property<W, std::string>(
        "texture",
        [](const W& w) {
            auto t = w.mainTexture();
            return t ? t->resourcePath() : std::string();
        },
        [](W& w, std::string path) {
            w.setMainTexture(path.empty() ? nullptr : engine::Resources::loadTexture(path));
        });
    f.template property<W, std::string>(
        "shader",
        [](const W& w) {
            auto s = w.shader();
            return s ? s->name() : std::string();
        },
        [](W& w, std::string name) {
            w.setShader(name.empty() ? nullptr : engine::Shader::find(name));
        });
    f.template property<W, engine::Rect>(
        "uvRect", [](const W& w) { return w.uvRect(); },
        [](W& w, engine::Rect r) { w.setUvRect(r); });
}

}  // namespace ui

// Materials of the rendering stand-in: a shader with named parameters (textures with offset and
// scale, floats, vectors and colours) and a render queue, readable by tests.
#pragma once

#include "engine/math.h"
#include "engine/render/shader.h"
#include "engine/resources.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

class Material : public Asset {
public:
    // A material may be made without a shader (its shader was missing); it draws nothing.
    explicit Material(std::shared_ptr<Shader> shader);

    // An independent copy: same shader, name, queue and parameters; textures are shared.
    static std::shared_ptr<Material> copy(const Material& source);

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    void setShader(std::shared_ptr<Shader> shader) { m_shader = std::move(shader); }
    int passCount() const { return m_shader ? m_shader->passCount() : 0; }

    // The queue set on the material, else the shader's (geometry without a shader).
    int renderQueue() const;
    // -1 goes back to the shader's queue.
    void setRenderQueue(int queue) { m_renderQueue = queue; }
    bool hasCustomRenderQueue() const { return m_renderQueue >= 0; }

    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(std::shared_ptr<Texture> texture);
    Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
    void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTex, offset); }
    Vec2 mainTextureScale() const { return getTextureScale(kMainTex); }
    void setMainTextureScale(Vec2 scale) { setTextureScale(kMainTex, scale); }
    // "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

    // A destroyed texture reads as none.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    std::shared_ptr<Texture> getTexture(int propertyId) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void setTexture(int propertyId, std::shared_ptr<Texture> texture);
    Vec2 getTextureOffset(std::string_view name) const;
    void setTextureOffset(std::string_view name, Vec2 offset);
    Vec2 getTextureScale(std::string_view name) const;  // (1, 1) unless set
    void setTextureScale(std::string_view name, Vec2 scale);

    // Parameters not set read zero; vectors and colours share one table, as in the engine.
    float getFloat(std::string_view name) const;
    float getFloat(int propertyId) const;
    void setFloat(std::string_view name, float value);
    void setFloat(int propertyId, float value);
    int getInt(std::string_view name) const;
    void setInt(std::string_view name, int value);
    Vec4 getVector(std::string_view name) const;
    Vec4 getVector(int propertyId) const;
    void setVector(std::string_view name, Vec4 value);
    void setVector(int propertyId, Vec4 value);
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, Color value);

    // Whether the material sets the parameter itself.
    bool hasProperty(std::string_view name) const;
    bool hasFloat(std::string_view name) const;
    bool hasVector(std::string_view name) const;
    // A vector of the material, else the global shader vector of that name.
    Vec4 effectiveVector(std::string_view name) const;

    std::vector<std::string> textureNames() const;

    static constexpr std::string_view kMainTex = "_MainTex";

protected:
    // A destroyed material lets go of its textures.
    void onDestroy() override { m_textures.clear(); }

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };

    std::shared_ptr<Shader> m_shader;
    int m_renderQueue = -1;
    std::map<std::string, TextureSlot, std::less<>> m_textures;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Vec4, std::less<>> m_vectors;
};

}  // namespace engine

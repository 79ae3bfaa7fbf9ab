// Textured 3D quads outside the UI toolkit: `Image3D`, a quad mesh whose vertices carry its
// tint, saturation and brightening, and `Sprite3D`, a 3D sprite with a colour, an alpha and a
// saturation. Tweens of the tween engine animate both.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace assets {

class Image3D final : public engine::Behaviour {
public:
    engine::Color color() const { return m_color; }
    // Stores the tint and rebuilds the mesh.
    void setColor(engine::Color color);
    float saturation() const { return m_saturation; }
    // Clamped to 0..1; rebuilds the mesh.
    void setSaturation(float saturation);
    float brighten() const { return m_brighten; }
    void setBrighten(float brighten);

    const std::shared_ptr<engine::Material>& material() const { return m_material; }
    void setMaterial(std::shared_ptr<engine::Material> material);
    // The quad material's main texture; writing replaces it (nothing without a material).
    std::shared_ptr<engine::Texture> texture() const;
    void setTexture(std::shared_ptr<engine::Texture> texture);

    // The quad: four vertices (left bottom, left top, right top, right bottom) around the
    // origin, one unit wide, each with the tint and (1 - saturation, brighten) in uv2. Null
    // until first built, and after clearMesh.
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    void clearMesh();
    // How often the mesh was built.
    int64_t meshBuilds() const { return m_builds; }

    void awake() override;
    static void describe(engine::Fields& f);

private:
    void rebuild();

    engine::Color m_color = engine::Color::white();
    float m_saturation = 1;
    float m_brighten = 0;
    std::shared_ptr<engine::Material> m_material;
    std::shared_ptr<engine::Mesh> m_mesh;
    int64_t m_builds = 0;
};

class Sprite3D final : public engine::Behaviour {
public:
    engine::Color color() const { return m_color; }
    void setColor(engine::Color color);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    float saturation() const { return m_saturation; }
    void setSaturation(float saturation);

    // How often a write refreshed the sprite.
    int64_t refreshes() const { return m_refreshes; }

    static void describe(engine::Fields& f);

private:
    engine::Color m_color = engine::Color::white();
    float m_alpha = 1;
    float m_saturation = 1;
    int64_t m_refreshes = 0;
};

// Registers Image3D and Sprite3D with the component types; safe to call again.
void registerImage3DComponents();

}  // namespace assets

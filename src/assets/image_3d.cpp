/*
 * Builds a quad one unit wide and high, centred on the origin, and bakes colour, saturation and
 * brightening into its four vertices. Each Image3D setter for one of those values rewrites the
 * whole mesh through rebuild(), while the material is only stored. Sprite3D makes no mesh here:
 * its setters store the value and raise a counter.
 */
#include "assets/image_3d.h"

#include "engine/component_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <algorithm>
#include <vector>

namespace assets {

void Image3D::setColor(engine::Color color) {
    m_color = color;
    rebuild();
}

void Image3D::setSaturation(float saturation) {
    m_saturation = std::clamp(saturation, 0.0f, 1.0f);
    rebuild();
}

void Image3D::setBrighten(float brighten) {
    m_brighten = brighten;
    rebuild();
}

void Image3D::setMaterial(std::shared_ptr<engine::Material> material) {
    m_material = std::move(material);
}

std::shared_ptr<engine::Texture> Image3D::texture() const {
    return m_material ? m_material->mainTexture() : nullptr;
}

void Image3D::setTexture(std::shared_ptr<engine::Texture> texture) {
    if (m_material) m_material->setMainTexture(std::move(texture));
}

void Image3D::clearMesh() {
    m_mesh.reset();
}

void Image3D::awake() {
    // A setter called earlier has already built the mesh, so it is built here only when missing.
    if (!m_mesh) rebuild();
}

void Image3D::rebuild() {
    if (!m_mesh) m_mesh = std::make_shared<engine::Mesh>("Image3D");
    m_mesh->clear();
    // The UVs follow this corner order: bottom left, top left, top right, bottom right. The
    // triangles share the diagonal from corner 0 to corner 2.
    m_mesh->setVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m_mesh->setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m_mesh->setColors(std::vector<engine::Color>(4, m_color));
    // The first component is the amount of saturation removed: saturation 0.25 with brighten 0.5
    // stores (0.75, 0.5).
    m_mesh->setUv2(std::vector<engine::Vec2>(4, engine::Vec2(1 - m_saturation, m_brighten)));
    m_mesh->setTriangles({0, 1, 2, 2, 3, 0});
    ++m_builds;
}

void Image3D::describe(engine::Fields& f) {
    f.value("color", &Image3D::m_color)
        .value("saturation", &Image3D::m_saturation)
        .value("brighten", &Image3D::m_brighten);
}

void Sprite3D::setColor(engine::Color color) {
    m_color = color;
    ++m_refreshes;
}

void Sprite3D::setAlpha(float alpha) {
    m_alpha = alpha;
    ++m_refreshes;
}

void Sprite3D::setSaturation(float saturation) {
    m_saturation = saturation;
    ++m_refreshes;
}

void Sprite3D::describe(engine::Fields& f) {
    f.value("color", &Sprite3D::m_color)
        .value("alpha", &Sprite3D::m_alpha)
        .value("saturation", &Sprite3D::m_saturation);
}

void registerImage3DComponents() {
    engine::ComponentTypes::add<Image3D>("Image3D");
    engine::ComponentTypes::add<Sprite3D>("Sprite3D");
}

}  // namespace assets

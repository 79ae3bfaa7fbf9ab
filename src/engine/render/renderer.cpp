/*
 * Manages the material slots of renderers, works out their world boxes and describes their fields
 * for reading and writing as JSON. Each slot has an entry in m_materials and a flag in m_own, and
 * the two lists must stay the same length. Setting a shared material clears the flag; the first
 * access through material() or materials() replaces the shared material with a copy and sets it.
 * Bounds come from a mesh's local box carried through the object's transform.
 */
#include "engine/render/renderer.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/resources.h"
#include "engine/transform.h"

#include <algorithm>

namespace engine {

namespace {

// Writes one entry per slot in slot order, so positions survive a round trip.
nlohmann::json materialsToJson(const std::vector<std::shared_ptr<Material>>& materials) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& m : materials) out.push_back(assetReferenceToJson(m));
    return out;
}

// Throws when the value is not an array; an empty array gives no slots.
std::vector<std::shared_ptr<Material>> materialsFromJson(const nlohmann::json& j) {
    std::vector<std::shared_ptr<Material>> out;
    for (const nlohmann::json& entry : j.get<std::vector<nlohmann::json>>())
        out.push_back(assetReferenceFromJson<Material>(entry, "material"));
    return out;
}

// A missing or empty mesh has no useful box, so the result shrinks to the object's position.
Bounds meshBounds(const std::shared_ptr<Mesh>& mesh, const Transform& t) {
    if (!mesh || mesh->vertexCount() == 0) return {t.position(), Vec3::zero()};
    return transformBounds(mesh->bounds(), t.localToWorldMatrix());
}

}  // namespace

Bounds transformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 lo = local.min(), hi = local.max();
    // Starts from a transformed corner, because starting at the origin would wrongly enclose the
    // origin too.
    Bounds out{m.multiplyPoint3x4(lo), Vec3::zero()};
    // The three low bits of i pick the high or low side per axis: i = 5 takes hi.x, lo.y, hi.z.
    // All eight corners are needed because rotation can make any of them the outermost: a box from
    // -1 to 1 turned 45 degrees about z reaches about 1.41 on x and y.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        out.encapsulate(m.multiplyPoint3x4(corner));
    }
    return out;
}

// ---- Renderer ----

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    // Sized after the move, with every slot shared again, so the next materials() call copies
    // afresh.
    m_own.assign(m_materials.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

// Makes slot 0 when there is none; further slots keep their materials and flags.
void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_own.push_back(false);
        return;
    }
    m_materials.front() = std::move(material);
    m_own.front() = false;
}

// The copy takes the slot's place, so sharedMaterial() returns it from then on, while other
// renderers keep the original. Later calls return the same copy.
std::shared_ptr<Material> Renderer::material() {
    if (m_materials.empty() || !m_materials.front()) return nullptr;
    if (!m_own.front()) {
        auto copy = Material::copy(*m_materials.front());
        // The name has to be read before the slot is overwritten.
        copy->setName(m_materials.front()->name() + " (Instance)");
        m_materials.front() = std::move(copy);
        m_own.front() = true;
    }
    return m_materials.front();
}

// The returned list is a copy: swapping an entry in it leaves the slot alone, but changing a
// material shows on this renderer.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < m_materials.size(); ++i) {
        if (m_own[i] || !m_materials[i]) continue;
        auto copy = Material::copy(*m_materials[i]);
        copy->setName(m_materials[i]->name() + " (Instance)");
        m_materials[i] = std::move(copy);
        m_own[i] = true;
    }
    return m_materials;
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    setSharedMaterial(std::move(material));
    // The call above guarantees that slot 0 exists and clears its flag, so the flag is set
    // afterwards.
    m_own.front() = true;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_own.assign(m_materials.size(), true);
}

Bounds Renderer::bounds() const {
    return {transform().position(), Vec3::zero()};
}

// Materials are read straight from the slots, so saving makes no copies. Written ones arrive as
// shared.
void Renderer::describe(Fields& f) {
    f.property<Renderer, bool>(
         "enabled", [](const Renderer& r) { return r.enabled(); },
         [](Renderer& r, bool v) { r.setEnabled(v); })
        .property<Renderer, nlohmann::json>(
            "materials", [](const Renderer& r) { return materialsToJson(r.m_materials); },
            [](Renderer& r, nlohmann::json j) { r.setSharedMaterials(materialsFromJson(j)); })
        .value("sortingOrder", &Renderer::m_sortingOrder)
        .value("sortingLayerName", &Renderer::m_sortingLayerName)
        .value("castShadows", &Renderer::m_castShadows)
        .value("receiveShadows", &Renderer::m_receiveShadows)
        .value("lightmapIndex", &Renderer::m_lightmapIndex)
        .value("lightmapScaleOffset", &Renderer::m_lightmapScaleOffset);
}

// ---- MeshFilter ----

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // Stays null for sharedMesh() until this first call fills it.
    if (!m_mesh) m_mesh = std::make_shared<Mesh>();
    return m_mesh;
}

void MeshFilter::describe(Fields& f) {
    f.property<MeshFilter, nlohmann::json>(
        "mesh", [](const MeshFilter& m) { return assetReferenceToJson(m.m_mesh); },
        [](MeshFilter& m, nlohmann::json j) {
            m.m_mesh = assetReferenceFromJson<Mesh>(j, "mesh");
        });
}

// ---- mesh renderers ----

Bounds MeshRenderer::bounds() const {
    // Looked up on each call, so a filter added or changed later counts at once. Without one, the
    // box is a point.
    const MeshFilter* filter = gameObject()->getComponent<MeshFilter>();
    return meshBounds(filter ? filter->sharedMesh() : nullptr, transform());
}

// Bones play no part: the box is the mesh's own, under this object's transform.
Bounds SkinnedMeshRenderer::bounds() const {
    return meshBounds(m_mesh, transform());
}

void SkinnedMeshRenderer::describe(Fields& f) {
    // Adds the base renderer's fields, which would otherwise be left out for this type.
    Renderer::describe(f);
    f.property<SkinnedMeshRenderer, nlohmann::json>(
        "mesh", [](const SkinnedMeshRenderer& r) { return assetReferenceToJson(r.m_mesh); },
        [](SkinnedMeshRenderer& r, nlohmann::json j) {
            r.m_mesh = assetReferenceFromJson<Mesh>(j, "mesh");
        });
    f.refs("bones", &SkinnedMeshRenderer::m_bones);
}

void registerRenderComponents() {
    ComponentTypes::add<Camera>("Camera");
    ComponentTypes::add<MeshFilter>("MeshFilter");
    ComponentTypes::add<MeshRenderer>("MeshRenderer");
    ComponentTypes::add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentTypes::add<ParticleSystem>("ParticleSystem");
    ComponentTypes::add<ParticleSystemRenderer>("ParticleSystemRenderer");
    ComponentTypes::add<FlatStandIn>("FlatStandIn");
}

}  // namespace engine

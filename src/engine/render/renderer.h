// Renderer components of the stand-in: material slots (shared, or the renderer's own copies),
// sorting, shadows, light-map placement and world bounds; the mesh filter and the mesh and
// skinned-mesh renderers that draw a mesh.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;

class Renderer : public Behaviour {
public:
    // The materials as assigned; several renderers may share them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);

    // The renderer's own materials: a slot still holding a shared material gets a copy named
    // "<name> (Instance)" on first access, which only this renderer uses from then on.
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    // Puts materials in as the renderer's own, without copying.
    void setMaterial(std::shared_ptr<Material> material);
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);

    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }

    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool cast) { m_castShadows = cast; }
    bool receiveShadows() const { return m_receiveShadows; }
    void setReceiveShadows(bool receive) { m_receiveShadows = receive; }

    // -1: no light map.
    int lightmapIndex() const { return m_lightmapIndex; }
    void setLightmapIndex(int index) { m_lightmapIndex = index; }
    Vec4 lightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void setLightmapScaleOffset(Vec4 v) { m_lightmapScaleOffset = v; }

    // Enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
    // World-space box around what the renderer draws; a point at the object's position when
    // it draws nothing.
    virtual Bounds bounds() const;

    static void describe(Fields& f);

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_own;  // per slot: the renderer's own material
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    int m_lightmapIndex = -1;
    Vec4 m_lightmapScaleOffset{1, 1, 0, 0};
};

// Holds the mesh that the renderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The mesh, made empty when there is none yet. No per-filter copy is made.
    const std::shared_ptr<Mesh>& mesh();
    void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    static void describe(Fields& f);

private:
    std::shared_ptr<Mesh> m_mesh;
};

// Draws the mesh of the object's MeshFilter.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    const std::vector<Ref<GameObject>>& bones() const { return m_bones; }
    void setBones(std::vector<Ref<GameObject>> bones) { m_bones = std::move(bones); }
    Bounds bounds() const override;

    static void describe(Fields& f);

private:
    std::shared_ptr<Mesh> m_mesh;
    std::vector<Ref<GameObject>> m_bones;
};

// World box of a local box under the object's transform.
Bounds transformBounds(const Bounds& local, const Mat4& localToWorld);

// Registers the rendering components (Camera, MeshFilter, MeshRenderer, SkinnedMeshRenderer,
// ParticleSystem, ParticleSystemRenderer, FlatStandIn) with the component types; safe to call
// again.
void registerRenderComponents();

}  // namespace engine

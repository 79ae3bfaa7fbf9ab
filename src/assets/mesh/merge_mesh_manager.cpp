/*
 * Turns the meshes of several parts into one mesh, and steps a material through the tiles of a
 * sprite sheet. UpDateMesh is where the mesh functions meet: it refills each part's working copy
 * through MeshCopy, moves the copy's coordinates with convertUVs into the rectangle the atlas
 * hands back, and combines the copies in the target's space. These functions hold no state of
 * their own; what lasts between merges sits in the caller's part and combine lists.
 * MeshTextureAnimFx stands apart: awake derives the tile size and step time that update relies on.
 */
#include "assets/mesh/merge_mesh_manager.h"

#include "assets/atlas/render_texture_atlas.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>

namespace assets {

namespace {

// Nothing is clamped: a coordinate outside 0..1 lands outside the rectangle. With the rectangle
// (0.5, 0.25, 0.25, 0.5), (1, 0.5) becomes (0.75, 0.5).
engine::Vec2 mapInto(engine::Vec2 uv, engine::Rect rect) {
    return {rect.x + rect.width * uv.x, rect.y + rect.height * uv.y};
}

}  // namespace

std::vector<engine::Vec2> MergeMeshManager::convertUVs(const std::vector<engine::Vec2>& uvs,
                                                       engine::Rect rect) {
    std::vector<engine::Vec2> out;
    out.reserve(uvs.size());
    for (engine::Vec2 uv : uvs) out.push_back(mapInto(uv, rect));
    return out;
}

std::vector<engine::Vec2> MergeMeshManager::convertUVs(const std::vector<engine::Vec2>& uvs,
                                                       const std::vector<int>& indices,
                                                       engine::Rect rect) {
    std::vector<engine::Vec2> out = uvs;
    std::vector<bool> done(uvs.size(), false);
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= uvs.size() || done[i]) continue;
        // Reads the input and not the output, so a vertex shared by several triangles is never
        // mapped twice over.
        out[i] = mapInto(uvs[i], rect);
        done[i] = true;
    }
    return out;
}

std::vector<engine::Vec2> MergeMeshManager::ConvertShadowUVs(
    const std::vector<engine::Vec2>& uvs) {
    std::vector<engine::Vec2> out;
    out.reserve(uvs.size());
    // Squeezes the unit square into its lowest quarter on each axis: (1, 1) becomes (0.25, 0.25).
    for (engine::Vec2 uv : uvs) out.push_back({uv.x * 0.25f, uv.y * 0.25f});
    return out;
}

void MergeMeshManager::InitializeMesh(engine::Mesh& meshNew, const engine::Mesh& meshOld) {
    meshNew.clear();
    meshNew.setVertices(meshOld.vertices());
    meshNew.setTriangles(meshOld.triangles());
    meshNew.setBoneWeights(meshOld.boneWeights());
}

std::shared_ptr<engine::Mesh> MergeMeshManager::MeshCopy(
    const std::shared_ptr<engine::Mesh>& meshOld) {
    // The name is read only from a source that exists; for a null source the overload answers null
    // and the fresh mesh is dropped.
    return MeshCopy(meshOld, std::make_shared<engine::Mesh>(meshOld ? meshOld->name() : ""));
}

std::shared_ptr<engine::Mesh> MergeMeshManager::MeshCopy(
    const std::shared_ptr<engine::Mesh>& meshOld, std::shared_ptr<engine::Mesh> meshNew) {
    // A null source leaves the destination as it was, old contents included.
    if (!meshOld) return nullptr;
    if (!meshNew) meshNew = std::make_shared<engine::Mesh>(meshOld->name());
    engine::Mesh& to = *meshNew;
    const engine::Mesh& from = *meshOld;
    to.setVertices(from.vertices());
    // The submesh count comes before the index lists, which are written into those submeshes by
    // number; each keeps its own topology.
    to.setSubMeshCount(from.subMeshCount());
    for (int i = 0; i < from.subMeshCount(); ++i) {
        to.setIndices(from.getIndices(i), from.getTopology(i), i);
    }
    to.setColors(from.colors());
    to.setUv(from.uv());
    to.setUv2(from.uv2());
    to.setBindposes(from.bindposes());
    to.setBoneWeights(from.boneWeights());
    to.setTangents(from.tangents());
    return meshNew;
}

void MergeMeshManager::UpDateMesh(engine::Mesh& result,
                                  std::vector<engine::CombineInstance>& combine,
                                  std::vector<MeshData>& parts,
                                  const std::shared_ptr<engine::Mesh>& baseMesh,
                                  const engine::MeshFilter& target) {
    if (combine.empty()) return;
    combine[0].mesh = baseMesh;
    combine[0].subMeshIndex = 0;
    combine[0].transform = engine::Mat4::identity();
    // Taken once, since every part is placed relative to the same target.
    const engine::Mat4 toTarget = target.transform().worldToLocalMatrix();
    for (size_t i = 0; i < parts.size() && i + 1 < combine.size(); ++i) {
        MeshData& part = parts[i];
        engine::MeshFilter* filter = part.meshFilter.get();
        if (!filter) continue;
        const std::shared_ptr<engine::Mesh>& current = filter->sharedMesh();
        if (!part.meshNew) {
            part.meshNew = MeshCopy(current);
        } else {
            // The working copy is emptied and refilled in place, so repeated merges reuse one mesh
            // object per part.
            part.meshNew->clear();
            MeshCopy(current, part.meshNew);
        }
        if (part.meshNew && part.tex && current) {
            const engine::Rect rect = RenderTextureAtlas::Instance()->addTexture(part.tex);
            // The coordinates come from the filter's own mesh, which stays unchanged. Mapping the
            // copy's already moved coordinates would shrink them further on every merge.
            part.meshNew->setUv(convertUVs(current->uv(), rect));
        }
        combine[i + 1].mesh = part.meshNew;
        combine[i + 1].subMeshIndex = 0;
        // Read right to left: the part's local space to the world, then the world to the target's
        // local space.
        combine[i + 1].transform = toTarget * filter->transform().localToWorldMatrix();
    }
    // Entries whose part had no mesh are left out of the combination.
    std::vector<engine::CombineInstance> present;
    for (const engine::CombineInstance& entry : combine)
        if (entry.mesh) present.push_back(entry);
    result.clear();
    result.combineMeshes(present, true, true);
}

void MeshTextureAnimFx::awake() {
    if (auto* system = getComponent<engine::ParticleSystem>()) {
        ps = engine::Ref<engine::ParticleSystem>(system);
        if (auto* renderer = getComponent<engine::ParticleSystemRenderer>()) {
            // This is the renderer's shared material, so the scale and offset written in update
            // show on whatever else draws with it.
            if (auto material = renderer->sharedMaterial()) texMat = std::move(material);
        }
        // The sheet plays cycle times within one particle lifetime: 4 by 2 tiles, cycle 2 and a
        // lifetime of 1.6 seconds give 0.1 seconds a tile. The lower bound of 1 avoids a division
        // by zero.
        const int tiles = std::max(1, tilesX * tilesY * cycle);
        offsetTime = system->startLifetime() / static_cast<float>(tiles);
    }
    lastUpdateTime = 0;
    offsetX = 1.0f / static_cast<float>(std::max(1, tilesX));
    offsetY = 1.0f / static_cast<float>(std::max(1, tilesY));
    tileOrder = std::max(1, tileDirection == UVTile::y ? tilesY : tilesX);
}

void MeshTextureAnimFx::update() {
    if (!texMat) return;
    const float now = static_cast<float>(world().time().time());
    // Only a particle system sets a pace; without one the tile advances on every update.
    if (ps && now - lastUpdateTime < offsetTime) return;
    lastUpdateTime = now;
    texMat->setMainTextureScale({offsetX, offsetY});
    // q counts full runs along the tile direction and r is the place within the run. On a 4 by 2
    // sheet running along x, tile 5 has q = 1 and r = 1, so its offset is (0.25, 0).
    const int q = curOffsetCycle / tileOrder;
    const int r = curOffsetCycle % tileOrder;
    // Tile 0 is the top-left tile.
    offset = tileDirection == UVTile::x ? engine::Vec2(offsetX * r, 1 - offsetY - offsetY * q)
                                        : engine::Vec2(offsetX * q, 1 - offsetY - offsetY * r);
    texMat->setMainTextureOffset(offset);
    if (++curOffsetCycle >= tilesX * tilesY) curOffsetCycle = 0;
}

void MeshTextureAnimFx::describe(engine::Fields& f) {
    f.value("tilesX", &MeshTextureAnimFx::tilesX)
        .value("tilesY", &MeshTextureAnimFx::tilesY)
        .value("cycle", &MeshTextureAnimFx::cycle)
        .property<MeshTextureAnimFx, int>(
            "tileDirection",
            [](const MeshTextureAnimFx& m) { return static_cast<int>(m.tileDirection); },
            [](MeshTextureAnimFx& m, int v) { m.tileDirection = v == 1 ? UVTile::y : UVTile::x; });
}

}  // namespace assets

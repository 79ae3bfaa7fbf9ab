// Mesh tools of the 3D scenes. `MergeMeshManager` copies meshes, moves texture coordinates into
// rectangles of the render-texture atlas, and combines a base mesh with the meshes of several
// parts into one mesh of one submesh (a battle card drawing with one material).
// `MeshTextureAnimFx` plays a sprite sheet on a particle system's material by stepping the
// material's texture offset and scale.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/render/mesh.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class Material;
class MeshFilter;
class ParticleSystem;
class Texture2D;
}  // namespace engine

namespace assets {

// One part handed to the merge: its object's mesh filter, an optional texture whose atlas
// rectangle its coordinates are moved into, and its working copy (made on first use).
struct MeshData {
    engine::Ref<engine::MeshFilter> meshFilter;
    std::shared_ptr<engine::Texture2D> tex;
    std::shared_ptr<engine::Mesh> meshNew;
};

class MergeMeshManager {
public:
    // Each (u, v) as (x + width * u, y + height * v) of the rectangle.
    static std::vector<engine::Vec2> convertUVs(const std::vector<engine::Vec2>& uvs,
                                                engine::Rect rect);
    // A copy with the coordinates at the listed indices mapped (each once, however often it is
    // listed); the others copied unchanged. Indices outside the array are skipped.
    static std::vector<engine::Vec2> convertUVs(const std::vector<engine::Vec2>& uvs,
                                                const std::vector<int>& indices,
                                                engine::Rect rect);
    static std::vector<engine::Vec2> ConvertShadowUVs(const std::vector<engine::Vec2>& uvs);
    // Clears the new mesh and gives it the old mesh's vertices, triangles and bone weights.
    static void InitializeMesh(engine::Mesh& meshNew, const engine::Mesh& meshOld);
    // A full copy of every channel; none for none.
    static std::shared_ptr<engine::Mesh> MeshCopy(const std::shared_ptr<engine::Mesh>& meshOld);
    static std::shared_ptr<engine::Mesh> MeshCopy(const std::shared_ptr<engine::Mesh>& meshOld,
                                                  std::shared_ptr<engine::Mesh> meshNew);
    // Writes the source into the destination, reusing it when the lengths match.
    template <typename T>
    static std::vector<T>& copyArray(std::vector<T>& destination, const std::vector<T>& source) {
        if (destination.size() == source.size()) {
            std::copy(source.begin(), source.end(), destination.begin());
        } else {
            destination = source;
        }
        return destination;
    }
    // Combines the base mesh (entry 0, identity) and each part (entry i + 1, placed in the
    // target's own space) into the result as one submesh. The list holds one entry more than
    // there are parts; an empty list does nothing.
    static void UpDateMesh(engine::Mesh& result, std::vector<engine::CombineInstance>& combine,
                           std::vector<MeshData>& parts,
                           const std::shared_ptr<engine::Mesh>& baseMesh,
                           const engine::MeshFilter& target);
};

class MeshTextureAnimFx final : public engine::Behaviour {
public:
    enum class UVTile { x = 0, y = 1 };

    int tilesX = 1;
    int tilesY = 1;
    int cycle = 1;
    UVTile tileDirection = UVTile::x;
    // The animated material; set on the template when there is no particle system.
    std::shared_ptr<engine::Material> texMat;

    int currentTile() const { return curOffsetCycle; }
    float stepSeconds() const { return offsetTime; }

    void awake() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::ParticleSystem> ps;
    float lastUpdateTime = 0;
    int curOffsetCycle = 0;
    engine::Vec2 offset;
    float offsetTime = 0;
    float offsetX = 1;
    float offsetY = 1;
    int tileOrder = 1;
};

}  // namespace assets

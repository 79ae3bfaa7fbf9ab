// Meshes of the rendering stand-in: vertex attributes, submeshes of indices with a topology,
// bones, bounds, and the combination of several meshes under matrices into one.
#pragma once

#include "engine/math.h"
#include "engine/resources.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

enum class MeshTopology { Triangles, Quads, Lines, LineStrip, Points };

struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    bool operator==(const BoneWeight&) const = default;
};

class Mesh;

// One mesh (one of its submeshes) placed by a matrix, for combineMeshes.
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
    Mat4 transform;
};

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Asset(std::move(name)) {}

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    // Setting the vertices recalculates the bounds. Fewer vertices than the indices use:
    // an error line and nothing changes.
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    bool setVertices(std::vector<Vec3> vertices);

    // Each per-vertex attribute is empty or as long as the vertices; another length logs an
    // error and leaves the attribute unchanged.
    const std::vector<Vec3>& normals() const { return m_normals; }
    bool setNormals(std::vector<Vec3> normals);
    const std::vector<Vec4>& tangents() const { return m_tangents; }
    bool setTangents(std::vector<Vec4> tangents);
    const std::vector<Color>& colors() const { return m_colors; }
    bool setColors(std::vector<Color> colors);
    const std::vector<Vec2>& uv() const { return m_uv; }
    bool setUv(std::vector<Vec2> uv);
    const std::vector<Vec2>& uv2() const { return m_uv2; }
    bool setUv2(std::vector<Vec2> uv2);
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    bool setBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<Mat4>& bindposes() const { return m_bindposes; }
    void setBindposes(std::vector<Mat4> poses) { m_bindposes = std::move(poses); }

    // Submeshes. Raising the count adds empty triangle submeshes; lowering it drops the last
    // ones (at least one remains).
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void setSubMeshCount(int count);
    // Indices must name existing vertices and fit the topology (three a triangle, four a quad,
    // two a line) and a submesh below the count; otherwise an error line and nothing changes.
    bool setIndices(std::vector<int> indices, MeshTopology topology, int subMesh = 0);
    const std::vector<int>& getIndices(int subMesh = 0) const;
    MeshTopology getTopology(int subMesh = 0) const;
    bool setTriangles(std::vector<int> triangles, int subMesh = 0) {
        return setIndices(std::move(triangles), MeshTopology::Triangles, subMesh);
    }
    // The triangles of one submesh (empty for other topologies), or of all submeshes.
    std::vector<int> getTriangles(int subMesh) const;
    std::vector<int> triangles() const;

    // Drops vertices, attributes and indices (keeping one empty submesh).
    void clear(bool keepVertexLayout = true);
    // Marks the mesh as often changed.
    void markDynamic() { m_dynamic = true; }
    bool isDynamic() const { return m_dynamic; }
    int clearCount() const { return m_clearCount; }

    const Bounds& bounds() const { return m_bounds; }
    void setBounds(const Bounds& b) { m_bounds = b; }
    void recalculateBounds();
    // Unit normals of the triangles' faces, averaged per vertex.
    void recalculateNormals();

    // Replaces this mesh with the instances' meshes, positions (and normals and tangents) taken
    // through each transform when useMatrices is set. mergeSubMeshes makes one submesh of all;
    // otherwise each instance becomes one submesh. Attributes some inputs lack are filled with
    // defaults (white colours, zero coordinates) when any input has them.
    void combineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true,
                       bool useMatrices = true);

protected:
    void onDestroy() override { clear(false); }

private:
    struct SubMesh {
        std::vector<int> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };

    bool checkLength(size_t length, const char* what) const;
    int maxIndex() const;

    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec4> m_tangents;
    std::vector<Color> m_colors;
    std::vector<Vec2> m_uv, m_uv2;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Mat4> m_bindposes;
    std::vector<SubMesh> m_subMeshes{SubMesh{}};
    Bounds m_bounds;
    bool m_dynamic = false;
    int m_clearCount = 0;
};

}  // namespace engine

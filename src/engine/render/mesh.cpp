/*
 * Edits mesh data so that indices and vertex attributes keep matching the vertices. The setters
 * check their input before they store it, so a refused call leaves the mesh as it was. Vertices
 * therefore go in first: attributes are measured against the vertex count, and indices must name
 * vertices that already exist. Replacing the vertices later resizes the attributes in use and
 * recomputes the bounds. Combining builds a complete new set of arrays from its inputs, shifts
 * their indices to match, and then replaces the mesh's own.
 */
#include "engine/render/mesh.h"

#include "engine/log.h"

#include <algorithm>

namespace engine {

namespace {

// The number of indices one primitive takes, used by setIndices as a divisor, so it must not be 0.
// Strips and points give 1 because a list of any length fits them.
int arity(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles:
            return 3;
        case MeshTopology::Quads:
            return 4;
        case MeshTopology::Lines:
            return 2;
        case MeshTopology::LineStrip:
        case MeshTopology::Points:
            return 1;
    }
    return 1;
}

template <typename T>
void fitLength(std::vector<T>& v, size_t n, const T& fill) {
    // An empty attribute means the mesh does not have it, so it stays empty instead of being
    // filled with defaults.
    if (!v.empty()) v.resize(n, fill);
}

// Appends `count` entries of `source` (or of `fill` when the source lacks the attribute).
template <typename T, typename F>
void appendAttribute(std::vector<T>& out, const std::vector<T>& source, size_t count, const T& fill,
                     F&& map) {
    // Attributes are either empty or as long as the vertices, so a differing size means the source
    // lacks this one. Padding keeps the combined array in step with the combined vertices.
    if (source.size() == count) {
        for (const T& v : source) out.push_back(map(v));
    } else {
        out.insert(out.end(), count, fill);
    }
}

// getIndices returns a reference, so its failure result needs a vector that outlives the call.
const std::vector<int>& emptyIndices() {
    static const std::vector<int> empty;
    return empty;
}

}  // namespace

bool Mesh::checkLength(size_t length, const char* what) const {
    // Length 0 passes because it is how a caller removes an attribute.
    if (length == 0 || length == m_vertices.size()) return true;
    Log::errorf("Mesh '{}': {} has {} entries for {} vertices", name(), what, length,
                m_vertices.size());
    return false;
}

// Gives -1 when no submesh has indices, which lets setVertices accept any vertex count, even 0.
int Mesh::maxIndex() const {
    int m = -1;
    for (const SubMesh& s : m_subMeshes)
        for (int i : s.indices) m = std::max(m, i);
    return m;
}

bool Mesh::setVertices(std::vector<Vec3> vertices) {
    const int reach = maxIndex();
    // Indices count from 0: a highest index of 5 needs 6 vertices, so 5 vertices are refused (5 >=
    // 5) and 6 pass.
    if (reach >= static_cast<int>(vertices.size())) {
        Log::errorf("Mesh '{}': {} vertices are too few for indices that reach {}", name(),
                    vertices.size(), reach);
        return false;
    }
    const size_t n = vertices.size();
    m_vertices = std::move(vertices);
    // Grown entries get the default and surplus ones are cut, so the attributes in use match the
    // new count without being set again.
    fitLength(m_normals, n, Vec3{});
    fitLength(m_tangents, n, Vec4{});
    fitLength(m_colors, n, Color::white());
    fitLength(m_uv, n, Vec2{});
    fitLength(m_uv2, n, Vec2{});
    fitLength(m_boneWeights, n, BoneWeight{});
    recalculateBounds();
    return true;
}

bool Mesh::setNormals(std::vector<Vec3> normals) {
    if (!checkLength(normals.size(), "normals")) return false;
    m_normals = std::move(normals);
    return true;
}

bool Mesh::setTangents(std::vector<Vec4> tangents) {
    if (!checkLength(tangents.size(), "tangents")) return false;
    m_tangents = std::move(tangents);
    return true;
}

bool Mesh::setColors(std::vector<Color> colors) {
    if (!checkLength(colors.size(), "colors")) return false;
    m_colors = std::move(colors);
    return true;
}

bool Mesh::setUv(std::vector<Vec2> uv) {
    if (!checkLength(uv.size(), "uv")) return false;
    m_uv = std::move(uv);
    return true;
}

bool Mesh::setUv2(std::vector<Vec2> uv2) {
    if (!checkLength(uv2.size(), "uv2")) return false;
    m_uv2 = std::move(uv2);
    return true;
}

bool Mesh::setBoneWeights(std::vector<BoneWeight> weights) {
    if (!checkLength(weights.size(), "boneWeights")) return false;
    m_boneWeights = std::move(weights);
    return true;
}

void Mesh::setSubMeshCount(int count) {
    // A count of 0 or less is raised to 1, so submesh 0 exists for the default arguments of the
    // index methods.
    m_subMeshes.resize(static_cast<size_t>(std::max(1, count)));
}

bool Mesh::setIndices(std::vector<int> indices, MeshTopology topology, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::errorf("Mesh '{}': submesh {} is out of range (count {})", name(), subMesh,
                    subMeshCount());
        return false;
    }
    // Seven indices as triangles leave a remainder of 1 and are refused; an empty list fits every
    // topology and empties the submesh.
    if (indices.size() % static_cast<size_t>(arity(topology)) != 0) {
        Log::errorf("Mesh '{}': {} indices do not fit the topology of submesh {}", name(),
                    indices.size(), subMesh);
        return false;
    }
    const int n = vertexCount();
    for (int i : indices) {
        if (i < 0 || i >= n) {
            Log::errorf("Mesh '{}': index {} of submesh {} names no vertex ({} vertices)", name(),
                        i, subMesh, n);
            return false;
        }
    }
    // Reached only after the whole list has passed, so a bad index near the end cannot leave the
    // submesh half changed.
    SubMesh& s = m_subMeshes[static_cast<size_t>(subMesh)];
    s.indices = std::move(indices);
    s.topology = topology;
    return true;
}

const std::vector<int>& Mesh::getIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::errorf("Mesh '{}': submesh {} is out of range (count {})", name(), subMesh,
                    subMeshCount());
        return emptyIndices();
    }
    return m_subMeshes[static_cast<size_t>(subMesh)].indices;
}

MeshTopology Mesh::getTopology(int subMesh) const {
    // Out of range reads as Triangles without a log line; getTriangles relies on this to go on to
    // getIndices, which logs the error and returns an empty list.
    if (subMesh < 0 || subMesh >= subMeshCount()) return MeshTopology::Triangles;
    return m_subMeshes[static_cast<size_t>(subMesh)].topology;
}

std::vector<int> Mesh::getTriangles(int subMesh) const {
    if (getTopology(subMesh) != MeshTopology::Triangles) return {};
    return getIndices(subMesh);
}

// Submeshes index the same vertex array, so their lists can be joined without shifting any index.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const SubMesh& s : m_subMeshes)
        if (s.topology == MeshTopology::Triangles)
            out.insert(out.end(), s.indices.begin(), s.indices.end());
    return out;
}

void Mesh::clear(bool keepVertexLayout) {
    m_vertices.clear();
    m_normals.clear();
    m_tangents.clear();
    m_colors.clear();
    m_uv.clear();
    m_uv2.clear();
    m_boneWeights.clear();
    m_bindposes.clear();
    m_subMeshes.assign(1, SubMesh{});
    m_bounds = Bounds{};
    ++m_clearCount;
}

void Mesh::recalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starts from the first vertex, not from zero, which would pull the origin into the box: x
    // values 5 and 7 give 5..7, not 0..7.
    Vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const Vec3& v : m_vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    m_bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> normals(m_vertices.size());
    const std::vector<int> tris = triangles();
    // Written as i + 2 < size because size - 2 would wrap round to a huge unsigned number for an
    // empty list.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3& a = m_vertices[static_cast<size_t>(tris[i])];
        const Vec3& b = m_vertices[static_cast<size_t>(tris[i + 1])];
        const Vec3& c = m_vertices[static_cast<size_t>(tris[i + 2])];
        // Normalized before it is added, so a large face counts no more than a small one at a
        // shared vertex.
        Vec3 n = Vec3::cross(b - a, c - a).normalized();
        for (size_t k = 0; k < 3; ++k) normals[static_cast<size_t>(tris[i + k])] += n;
    }
    for (Vec3& n : normals) n = n.normalized();
    m_normals = std::move(normals);
}

void Mesh::combineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes,
                         bool useMatrices) {
    // Built aside first: an input may be this mesh itself.
    bool hasNormals = false, hasTangents = false, hasColors = false, hasUv = false, hasUv2 = false,
         hasBones = false;
    // The first pass picks the usable instances and finds which attributes occur at all. This must
    // be known before copying: if the first mesh has 4 vertices without colours and the second has
    // 3 with them, 4 white entries have to precede those 3.
    std::vector<size_t> used;
    for (size_t i = 0; i < instances.size(); ++i) {
        const CombineInstance& ci = instances[i];
        if (!ci.mesh) {
            Log::errorf("Mesh '{}': combine instance {} has no mesh", name(), i);
            continue;
        }
        if (ci.subMeshIndex < 0 || ci.subMeshIndex >= ci.mesh->subMeshCount()) {
            Log::errorf("Mesh '{}': combine instance {} names submesh {} of {}", name(), i,
                        ci.subMeshIndex, ci.mesh->subMeshCount());
            continue;
        }
        used.push_back(i);
        const Mesh& m = *ci.mesh;
        hasNormals |= !m.m_normals.empty();
        hasTangents |= !m.m_tangents.empty();
        hasColors |= !m.m_colors.empty();
        hasUv |= !m.m_uv.empty();
        hasUv2 |= !m.m_uv2.empty();
        hasBones |= !m.m_boneWeights.empty();
    }

    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents;
    std::vector<Color> colors;
    std::vector<Vec2> uv, uv2;
    std::vector<BoneWeight> bones;
    std::vector<Mat4> bindposes;
    std::vector<SubMesh> subMeshes;
    if (mergeSubMeshes) subMeshes.emplace_back();

    bool first = true;
    for (size_t i : used) {
        const CombineInstance& ci = instances[i];
        const Mesh& m = *ci.mesh;
        const Mat4 t = useMatrices ? ci.transform : Mat4::identity();
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // scaling x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before normalizing.
        const Mat4 normalMatrix = t.inverse().transpose();
        // Both bases are taken before this mesh is appended. After a mesh of 4 vertices the base
        // is 4, so index 0 of the next mesh becomes 4; bone indices shift likewise by the bind
        // poses already gathered.
        const int base = static_cast<int>(vertices.size());
        const int boneBase = static_cast<int>(bindposes.size());
        const size_t n = m.m_vertices.size();

        // All vertices of the mesh are copied, although only the indices of the chosen submesh
        // follow; naming two submeshes of one mesh copies its vertices twice.
        for (const Vec3& v : m.m_vertices) vertices.push_back(t.multiplyPoint3x4(v));
        if (hasNormals)
            appendAttribute(normals, m.m_normals, n, Vec3{}, [&](const Vec3& v) {
                return normalMatrix.multiplyVector(v).normalized();
            });
        if (hasTangents)
            appendAttribute(tangents, m.m_tangents, n, Vec4{}, [&](const Vec4& v) {
                // Tangents run along the surface, so they go through the matrix itself; w is not
                // part of the direction and is kept.
                Vec3 d = t.multiplyVector({v.x, v.y, v.z}).normalized();
                return Vec4{d.x, d.y, d.z, v.w};
            });
        auto same = [](const auto& v) { return v; };
        if (hasColors) appendAttribute(colors, m.m_colors, n, Color::white(), same);
        if (hasUv) appendAttribute(uv, m.m_uv, n, Vec2{}, same);
        if (hasUv2) appendAttribute(uv2, m.m_uv2, n, Vec2{}, same);
        if (hasBones)
            appendAttribute(bones, m.m_boneWeights, n, BoneWeight{}, [&](BoneWeight w) {
                w.boneIndex0 += boneBase;
                w.boneIndex1 += boneBase;
                w.boneIndex2 += boneBase;
                w.boneIndex3 += boneBase;
                return w;
            });
        bindposes.insert(bindposes.end(), m.m_bindposes.begin(), m.m_bindposes.end());

        const SubMesh& src = m.m_subMeshes[static_cast<size_t>(ci.subMeshIndex)];
        SubMesh* dst;
        if (mergeSubMeshes) {
            dst = &subMeshes.front();
            // The first usable instance sets the topology of the merged submesh; a later one that
            // differs is logged, and its indices are still appended.
            if (first) dst->topology = src.topology;
            if (dst->topology != src.topology)
                Log::warningf("Mesh '{}': merging submeshes of different topologies", name());
        } else {
            subMeshes.push_back(SubMesh{{}, src.topology});
            // Taken after the push_back, which may move the elements and would leave an earlier
            // pointer dangling.
            dst = &subMeshes.back();
        }
        for (int index : src.indices) dst->indices.push_back(index + base);
        first = false;
    }
    // Without merging, a call with no usable instance ends here with no submesh; one empty submesh
    // is added because a mesh keeps at least one.
    if (subMeshes.empty()) subMeshes.emplace_back();

    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
    m_tangents = std::move(tangents);
    m_colors = std::move(colors);
    m_uv = std::move(uv);
    m_uv2 = std::move(uv2);
    m_boneWeights = std::move(bones);
    m_bindposes = std::move(bindposes);
    m_subMeshes = std::move(subMeshes);
    recalculateBounds();
}

}  // namespace engine

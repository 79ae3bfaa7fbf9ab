// Mesh merging into one submesh with atlas coordinates, and sheet animation on a particle
// material.
#include "assets/atlas/render_texture_atlas.h"
#include "assets/mesh/merge_mesh_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using assets::MergeMeshManager;
using engine::Vec2;
using engine::Vec3;

namespace {

// A square from (x0, 0) to (x0 + size, size), wound from the lower-left corner over the
// upper-left, with uv covering the whole texture. Its 4 vertices and 6 indices are the basis of
// the counts expected after a merge.
std::shared_ptr<engine::Mesh> quad(float x0, float size) {
    auto mesh = std::make_shared<engine::Mesh>("quad");
    mesh->setVertices({{x0, 0, 0}, {x0, size, 0}, {x0 + size, size, 0}, {x0 + size, 0, 0}});
    mesh->setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->setColors(std::vector<engine::Color>(4, {1, 0, 0, 1}));
    mesh->setTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

class MergeMeshTest : public ::testing::Test {
protected:
    // The atlas is a shared instance, so each test initializes it again before merging puts part
    // textures into it.
    MergeMeshTest() {
        engine::Log::setConsoleOutput(false);
        assets::RenderTextureAtlas::Instance()->init(64, 64, 1536, 1536,
                                                     engine::RenderTextureFormat::ARGB32, 30);
    }
    engine::World world;
    engine::LogCapture log;
};

// The rectangle covers u from 0.5 to 1 and v from 0 to 0.5, so (1, 1) becomes (0.5 + 1 * 0.5, 0 +
// 1 * 0.5) = (1, 0.5).
TEST_F(MergeMeshTest, ConvertUvsMapsIntoTheRectangleOncePerIndex) {
    const engine::Rect rect(0.5f, 0, 0.5f, 0.5f);
    EXPECT_EQ(MergeMeshManager::convertUVs({{1, 1}, {0, 0}}, rect),
              (std::vector<Vec2>{{1, 0.5f}, {0.5f, 0}}));
    const std::vector<Vec2> uvs{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0.5f}};
    // Indices 0 and 2 occur twice because the triangles share those corners. Mapping (1, 1) a
    // second time would give (1, 0.25) instead of (1, 0.5). Index 99 lies outside the array and is
    // skipped, and the last uv, which no index names, keeps its value.
    const auto mapped = MergeMeshManager::convertUVs(uvs, {0, 1, 2, 2, 3, 0, 99}, rect);
    EXPECT_EQ(mapped, (std::vector<Vec2>{{0.5f, 0}, {0.5f, 0.5f}, {1, 0.5f}, {1, 0}, {0.5f, 0.5f}}));
    // Shadow coordinates are scaled by a quarter on both axes.
    EXPECT_EQ(MergeMeshManager::ConvertShadowUVs({{1, 0.5f}}), (std::vector<Vec2>{{0.25f, 0.125f}}));
}

TEST_F(MergeMeshTest, MeshCopyCopiesEveryChannelAndArraysAreReused) {
    EXPECT_EQ(MergeMeshManager::MeshCopy(nullptr), nullptr);
    auto source = quad(0, 1);
    source->setUv2(std::vector<Vec2>(4, {0.5f, 0}));
    // A second submesh with another topology shows that the copy takes over indices and topology
    // for each submesh, not just for the first.
    source->setSubMeshCount(2);
    source->setIndices({0, 1, 2, 3}, engine::MeshTopology::Quads, 1);
    auto copy = MergeMeshManager::MeshCopy(source);
    EXPECT_EQ(copy->vertices(), source->vertices());
    EXPECT_EQ(copy->colors(), source->colors());
    EXPECT_EQ(copy->uv2(), source->uv2());
    EXPECT_EQ(copy->subMeshCount(), 2);
    EXPECT_EQ(copy->getTopology(1), engine::MeshTopology::Quads);
    EXPECT_EQ(copy->getIndices(0), source->getIndices(0));

    std::vector<int> into{9, 9, 9};
    const int* data = into.data();
    MergeMeshManager::copyArray(into, std::vector<int>{1, 2, 3});
    EXPECT_EQ(into.data(), data);  // same length: written in place
    // A different length replaces the contents, so no old elements remain behind the new one.
    MergeMeshManager::copyArray(into, std::vector<int>{4});
    EXPECT_EQ(into, std::vector<int>{4});
}

// The card stands at world x = 10. The bar is its child, so its local offset (0, 2, 0) already is
// its place in the card's space. The plate is no child: its world x of 5 becomes 5 - 10 = -5.
TEST_F(MergeMeshTest, BaseAndPartsBecomeOneSubmeshInTheTargetsSpace) {
    auto* card = engine::GameObject::create("card");
    card->transform().setLocalPosition({10, 0, 0});
    auto* target = card->addComponent<engine::MeshFilter>();
    auto base = quad(0, 1);

    std::vector<assets::MeshData> parts(2);
    auto* bar = engine::GameObject::create("bar", card);
    bar->transform().setLocalPosition({0, 2, 0});
    bar->addComponent<engine::MeshFilter>()->setSharedMesh(quad(0, 1));
    parts[0].meshFilter = engine::Ref<engine::MeshFilter>(bar->getComponent<engine::MeshFilter>());
    auto* plate = engine::GameObject::create("plate");  // outside the card: world (5, 0, 0)
    plate->transform().setLocalPosition({5, 0, 0});
    plate->addComponent<engine::MeshFilter>()->setSharedMesh(quad(0, 1));
    parts[1].meshFilter =
        engine::Ref<engine::MeshFilter>(plate->getComponent<engine::MeshFilter>());
    parts[1].tex = std::make_shared<engine::Texture2D>(256, 256);
    parts[1].tex->setName("plate");

    engine::Mesh result;
    // One entry for the base and one for each of the two parts.
    std::vector<engine::CombineInstance> combine(3);
    MergeMeshManager::UpDateMesh(result, combine, parts, base, *target);
    EXPECT_EQ(result.subMeshCount(), 1);
    // Three quads of 4 vertices and 6 indices, in the order base, bar, plate. The bar therefore
    // starts at vertex 4 and the plate at vertex 8.
    ASSERT_EQ(result.vertexCount(), 12);
    EXPECT_EQ(result.triangles().size(), 18u);
    EXPECT_EQ(result.vertices()[4], Vec3(0, 2, 0));   // the bar, in the card's space
    EXPECT_EQ(result.vertices()[8], Vec3(-5, 0, 0));  // the plate, brought into it
    // Adding the same texture again is expected to return the place it got during the merge, so
    // the plate's uv can be checked against it.
    const engine::Rect rect = assets::RenderTextureAtlas::Instance()->addTexture(parts[1].tex);
    for (int i = 8; i < 12; ++i) {
        EXPECT_TRUE(result.uv()[i].x >= rect.xMin() && result.uv()[i].x <= rect.xMax());
        EXPECT_TRUE(result.uv()[i].y >= rect.yMin() && result.uv()[i].y <= rect.yMax());
    }
    EXPECT_EQ(result.uv()[4], Vec2(0, 0));  // untextured parts keep their coordinates

    // A second merge refills the working copies instead of making new ones.
    const auto firstCopy = parts[0].meshNew;
    MergeMeshManager::UpDateMesh(result, combine, parts, base, *target);
    EXPECT_EQ(parts[0].meshNew, firstCopy);
    EXPECT_EQ(result.vertexCount(), 12);

    std::vector<engine::CombineInstance> none;
    MergeMeshManager::UpDateMesh(result, none, parts, base, *target);
    EXPECT_EQ(result.vertexCount(), 12);  // an empty list leaves the result alone
}

TEST_F(MergeMeshTest, SheetStepsThroughTilesFromTheTopLeftOncePerLifetime) {
    auto* go = engine::GameObject::create("sparks");
    // The object stays inactive while it is set up, so that lifetime, material and tile counts are
    // in place when the animation starts.
    go->setActive(false);
    go->addComponent<engine::ParticleSystem>()->setStartLifetime(2);
    auto* renderer = go->addComponent<engine::ParticleSystemRenderer>();
    auto material = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
    renderer->setSharedMaterial(material);
    auto* fx = go->addComponent<assets::MeshTextureAnimFx>();
    fx->tilesX = 4;
    fx->tilesY = 2;
    go->setActive(true);
    // A lifetime of 2 s over 4 * 2 tiles gives 0.25 s a tile, which is also the frame length used
    // below.
    EXPECT_FLOAT_EQ(fx->stepSeconds(), 0.25f);
    std::vector<Vec2> offsets;
    for (int i = 0; i < 6; ++i) {
        world.runFrames(1, 0.25);
        offsets.push_back(material->mainTextureOffset());
    }
    // Texture v grows upwards, so the top row has offset 0.5 and the fifth tile starts the bottom
    // row at (0, 0). The scale of (1/4, 1/2) shows one tile at a time.
    EXPECT_EQ(offsets, (std::vector<Vec2>{{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f},
                                          {0, 0}, {0.25f, 0}}));
    EXPECT_EQ(material->mainTextureScale(), Vec2(0.25f, 0.5f));
    world.runFrames(1, 0.125);  // less than a step: nothing moves
    EXPECT_EQ(material->mainTextureOffset(), Vec2(0.25f, 0));
}

}  // namespace

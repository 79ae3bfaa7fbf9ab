// Flat meshes of the 3D scenes: the geometry of sprites and images as vertex and uv arrays,
// their materials, and the sheet and sprite animations driven by the clock.
#include "assets/mesh/image_3d.h"
#include "assets/mesh/image_adaption.h"
#include "assets/mesh/sprite_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/services.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "folder_paths.h"
#include "gui/atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using assets::Image3D;
using assets::Sprite3D;
using engine::Vec2;
using engine::Vec3;

namespace {

// 256 x 128 atlas: "plain" has no borders, "frame" all four, "corner" only left and bottom.
constexpr const char* kAtlas = R"({"width": 256, "height": 128, "sprites": [
  {"name": "plain", "rect": [16, 32, 64, 32]},
  {"name": "frame", "rect": [0, 0, 64, 32], "border": [4, 8, 2, 6]},
  {"name": "corner", "rect": [128, 64, 32, 16], "border": [4, 0, 0, 2]},
  {"name": "big", "rect": [0, 64, 100, 40]}]})";

// A failed ASSERT leaves only this helper, which keeps the loop from indexing past the shorter
// array; the calling test goes on. x and y are computed and get a tolerance, while z must match
// exactly.
void expectVec3s(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "vertex " << i;
        EXPECT_EQ(got[i].z, want[i].z) << "vertex " << i;
    }
}

// Compares like expectVec3s, and checks the sizes first for the same reason.
void expectVec2s(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "uv " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "uv " << i;
    }
}

// Gives each test a world, a log capture and a new atlas parsed from kAtlas. Sprite rectangles
// there count y from the top, while uv counts from the bottom, which is why the expected v values
// are flipped.
class MeshTest : public ::testing::Test {
protected:
    MeshTest() {
        engine::Log::setConsoleOutput(false);
        atlas = gui::UIAtlas::fromJson(kAtlas, "atlases/Test");
    }
    ~MeshTest() override {
        engine::resetAllServices();
    }
    // The mesh is a unit quad, so the object's scale is its size in pixels; the default is the
    // size of "plain". The atlas is set before the name because a sprite without an atlas builds
    // no mesh.
    Sprite3D* sprite(const char* name, Vec3 scale = {64, 32, 1}) {
        auto* go = engine::GameObject::create("sprite");
        go->transform().setLocalScale(scale);
        auto* s = go->addComponent<Sprite3D>();
        s->setAtlas(atlas);
        s->setSpriteName(name);
        return s;
    }
    engine::World world;
    engine::LogCapture log;
    std::shared_ptr<gui::UIAtlas> atlas;
};

// The sprite "plain" sits at uv (0.0625, 0.5, 0.25, 0.25): v = (128 - 32 - 32) / 128.
struct FillCase {
    // Becomes the suffix of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    Sprite3D::FillDirection direction;
    bool invert;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
};

// Runs the MeshTest fixture once for each FillCase.
class SpriteFill : public MeshTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SpriteFill, VerticesAndUvFollowDirectionAndInvert) {
    const FillCase& c = GetParam();
    Sprite3D* s = sprite("plain");
    // With this anchor the full quad spans x from -0.5 to 0.5 and y from 0 to 1, the ranges from
    // which the expected vertices are cut.
    s->setAnchor({0.5f, 0});
    s->setFillDirection(c.direction);
    s->setInvert(c.invert);
    // The fill cuts geometry and uv by the same share, so the picture is cropped and not squeezed.
    // A quarter of the uv width 0.25 is 0.0625, so filling from the left ends at u = 0.0625 +
    // 0.0625 = 0.125.
    s->setFillAmount(0.25f);
    ASSERT_TRUE(s->mesh());
    EXPECT_TRUE(s->AValid());
    expectVec3s(s->mesh()->vertices(), c.vertices);
    expectVec2s(s->mesh()->uv(), c.uv);
    // The four corners run lower-left, upper-left, upper-right, lower-right in every variant, so
    // the triangles do not depend on direction or invert.
    EXPECT_EQ(s->mesh()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(s->SpriteMesh()->sharedMesh(), s->mesh());
}

// The inverted cases keep the far end: from the right, x runs from 0.5 - 0.25 = 0.25 to 0.5 and u
// from 0.3125 - 0.0625 = 0.25 to 0.3125. From the top, v starts at 0.75 - 0.0625 = 0.6875.
INSTANTIATE_TEST_SUITE_P(
    Variants, SpriteFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Sprite3D::FillDirection::Horizontal, false,
                 {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {-0.25f, 1, 0}, {-0.25f, 0, 0}},
                 {{0.0625f, 0.5f}, {0.0625f, 0.75f}, {0.125f, 0.75f}, {0.125f, 0.5f}}},
        FillCase{"HorizontalFromRight", Sprite3D::FillDirection::Horizontal, true,
                 {{0.25f, 0, 0}, {0.25f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}},
                 {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.3125f, 0.75f}, {0.3125f, 0.5f}}},
        FillCase{"VerticalFromBottom", Sprite3D::FillDirection::Vertical, false,
                 {{-0.5f, 0, 0}, {-0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}, {0.5f, 0, 0}},
                 {{0.0625f, 0.5f}, {0.0625f, 0.5625f}, {0.3125f, 0.5625f}, {0.3125f, 0.5f}}},
        FillCase{"VerticalFromTop", Sprite3D::FillDirection::Vertical, true,
                 {{-0.5f, 0.75f, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0.75f, 0}},
                 {{0.0625f, 0.6875f}, {0.0625f, 0.75f}, {0.3125f, 0.75f}, {0.3125f, 0.6875f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, SlicedSpriteKeepsBorderPixelsAgainstTheScale) {
    // "frame": 64 x 32 at the top-left, borders L4 R8 T2 B6; uv (0, 0.75, 0.25, 0.25).
    Sprite3D* s = sprite("frame", {100, 50, 1});
    s->setType(Sprite3D::Type::Sliced);
    // Borders keep their pixel size, so they are divided by the scale: -0.5 + 4 / 100 = -0.46 on
    // the left and 0.5 - 8 / 100 = 0.42 on the right. The rows follow in the same way with 6 / 50
    // at the bottom and 2 / 50 at the top.
    const std::vector<float> xs{-0.5f, -0.46f, 0.42f, 0.5f};
    const std::vector<float> ys{-0.5f, -0.38f, 0.46f, 0.5f};
    // In the texture the borders are divided by the atlas size instead: the right one begins at 64
    // - 8 = 56 of 256 pixels, the top one at 32 - 2 = 30 of 128 above the sprite's lower edge.
    const std::vector<float> us{0, 4.0f / 256, 56.0f / 256, 0.25f};
    const std::vector<float> vs{0.75f, 0.75f + 6.0f / 128, 0.75f + 30.0f / 128, 1};
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    // Vertices go column by column, each from the bottom up, so column c and row r have index 4 *
    // c + r. The triangle indices below rely on this order.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            vertices.push_back({xs[c], ys[r], 0});
            uv.push_back({us[c], vs[r]});
        }
    }
    expectVec3s(s->mesh()->vertices(), vertices);
    expectVec2s(s->mesh()->uv(), uv);
    const std::vector<int> triangles = s->mesh()->triangles();
    // Nine cells of two triangles. The cell whose lower-left vertex is k uses k, k + 1, k + 5 and
    // k + 4, since the next column lies four vertices further on.
    ASSERT_EQ(triangles.size(), 9u * 6);
    // The first cell, and the cell of column 1, row 2 (k = 6).
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6),
              (std::vector<int>{0, 1, 5, 5, 4, 0}));
    // Column 1, row 2 is cell 1 * 3 + 2 = 5, and at six indices a cell it starts at index 30.
    EXPECT_EQ(std::vector<int>(triangles.begin() + 30, triangles.begin() + 36),
              (std::vector<int>{6, 7, 11, 11, 10, 6}));

    // Below the borders' sum the middle has no size.
    s->transform().setLocalScale({6, 4, 1});
    // No frame runs here, so the new scale needs an explicit rebuild. The borders want 4 + 8 = 12
    // of 6 pixels across and 2 + 6 = 8 of 4 upwards, so both inner lines fall together instead of
    // crossing.
    s->refresh();
    EXPECT_NEAR(s->mesh()->vertices()[4].x, s->mesh()->vertices()[8].x, 1e-6f);
    EXPECT_NEAR(s->mesh()->vertices()[1].y, s->mesh()->vertices()[2].y, 1e-6f);
}

TEST_F(MeshTest, SlicedSpriteWithTwoBordersHasFourCellsAndRebuildsOnScaleWithinAFrame) {
    Sprite3D* s = sprite("corner", {32, 16, 1});
    s->setType(Sprite3D::Type::Sliced);
    // Only left and bottom have a border, so no lines are spent on the other two sides: 3 x 3
    // vertices, 4 cells, 8 triangles.
    EXPECT_EQ(s->mesh()->vertexCount(), 9);
    EXPECT_EQ(s->mesh()->triangles().size(), 8u * 3);
    world.runFrames(1);  // start: one rebuild
    // Counted after the first frame, because the rebuild at the start would otherwise be mistaken
    // for one caused by the scale.
    const int64_t builds = s->meshBuilds();
    world.runFrames(2);
    EXPECT_EQ(s->meshBuilds(), builds);  // nothing changed, nothing rebuilt
    s->transform().setLocalScale({64, 16, 1});
    // Changing the transform does not rebuild by itself; the sprite notices the new scale during
    // the next frame and rebuilds once.
    world.runFrames(1);
    EXPECT_EQ(s->meshBuilds(), builds + 1);
    // Columns have three vertices here, so vertex 3 begins the second one. The 4-pixel border now
    // takes 4 / 64 of the width, where it took 4 / 32 before.
    EXPECT_NEAR(s->mesh()->vertices()[3].x, 4.0f / 64 - 0.5f, 1e-6f);
}

TEST_F(MeshTest, ATemplateChoosesTheSpritesKindAndSprite) {
    // Component types must be registered before a template that names "Sprite3D" can be
    // instantiated.
    assets::registerMeshComponents();
    engine::Templates::registerTemplate("test/SlicedName", nlohmann::json::parse(R"({"name": "Name",
        "components": [{"type": "Sprite3D", "spriteType": 0, "spriteName": "frame"}]})"));
    engine::GameObject* go = engine::Templates::instantiate("test/SlicedName");
    ASSERT_NE(go, nullptr) << log.text();
    Sprite3D* s = go->getComponent<Sprite3D>();
    ASSERT_NE(s, nullptr);
    // The number 0 in the template selects Sliced. The sprite name is applied as well, although
    // the template gives no atlas.
    EXPECT_EQ(s->type(), Sprite3D::Type::Sliced);
    EXPECT_EQ(s->spriteName(), "frame");
    // Registered templates are shared state, so the test takes its own out again.
    engine::Templates::clearRegistered();
}

TEST_F(MeshTest, SpriteSettersRulesForFillMissingSpritesAndNoAtlas) {
    auto* go = engine::GameObject::create("bare");
    auto* bare = go->addComponent<Sprite3D>();
    // Setters must work before an atlas is there: the values are stored, and only the building of
    // the mesh is left out.
    bare->setAlpha(0.5f);
    bare->setSpriteName("plain");
    EXPECT_EQ(bare->mesh(), nullptr);  // nothing built without an atlas
    EXPECT_EQ(bare->alpha(), 0.5f);
    EXPECT_EQ(bare->SpriteTexture(), nullptr);

    Sprite3D* s = sprite("plain");
    // Amounts above 1 are clamped, so the setFillAmount(1) below counts as no change.
    s->setFillAmount(1.5f);
    EXPECT_EQ(s->fillAmount(), 1);
    int64_t builds = s->meshBuilds();
    s->setFillAmount(1);
    s->setInvert(false);
    s->setType(Sprite3D::Type::Filled);
    EXPECT_EQ(s->meshBuilds(), builds);  // equal values build nothing
    // An empty fill still has its four vertices, but the left and right edges share one x, so
    // nothing is visible.
    s->setFillAmount(0);
    EXPECT_EQ(s->mesh()->vertices()[0].x, s->mesh()->vertices()[2].x);

    s->setColor({1, 0, 0, 0.5f});
    s->setSaturation(0.25f);
    EXPECT_EQ(s->mesh()->colors().at(3), (engine::Color{1, 0, 0, 0.5f}));
    // uv2.x carries 1 - saturation, here 1 - 0.25 = 0.75. The colour goes into the vertices as it
    // is, alpha included.
    EXPECT_EQ(s->mesh()->uv2().at(2), Vec2(0.75f, 0));

    builds = s->meshBuilds();
    s->setIsValid(false);
    auto* renderer = s->getComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->enabled());
    s->setSpriteName("missing");
    EXPECT_FALSE(s->AValid());
    // The two calls since the count was taken add one build between them.
    EXPECT_EQ(s->meshBuilds(), builds + 1);  // the missing name kept the mesh
    EXPECT_EQ(renderer->sharedMaterial(), atlas->spriteMaterial());
}

TEST_F(MeshTest, SpriteAnimationStepsNamesAtItsRateAndFixesTheSize) {
    Sprite3D* s = sprite("plain", {1, 1, 3});
    auto* anim = s->gameObject()->addComponent<assets::Sprite3DAnimation>();
    // 10 names a second means 0.1 s each, two frames of 0.05 s. "missing" has no entry in the
    // atlas and still takes its turn in the list.
    anim->frameRate = 10;
    anim->sprites = {"plain", "big", "missing"};
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        world.runFrames(1, 0.05);
        shown.push_back(s->spriteName());
    }
    // Each name for 0.1 s, the first at the first update, the list repeating.
    EXPECT_EQ(shown, (std::vector<std::string>{"plain", "plain", "big", "big", "missing",
                                               "missing", "plain", "plain"}));
    world.runFrames(2, 0.05);
    EXPECT_EQ(s->spriteName(), "big");
    // Each name found in the atlas sets the scale to the sprite's pixel size, 100 x 40 for "big".
    // z keeps the 3 it was given.
    EXPECT_EQ(s->transform().localScale(), Vec3(100, 40, 3));
    world.runFrames(2, 0.05);  // "missing" leaves the scale alone
    EXPECT_EQ(s->transform().localScale(), Vec3(100, 40, 3));
}

TEST_F(MeshTest, ImageQuadCarriesAnchorUvTintAndClampedShaderValues) {
    auto* go = engine::GameObject::create("image");
    auto* img = go->addComponent<Image3D>();
    // The anchor is the point of the unit quad placed at the origin, so (0, 0.5) gives x from 0 to
    // 1 and y from -0.5 to 0.5.
    img->setAnchor({0, 0.5f});
    // The rectangle is x, y, width, height: u runs from 0.25 to 0.75 and v from 0.5 to 0.75.
    img->setUv({0.25f, 0.5f, 0.5f, 0.25f});
    img->setColor({0, 1, 0, 0.5f});
    img->setSaturation(-0.5f);
    img->setBrighten(2);
    EXPECT_EQ(img->saturation(), 0);
    EXPECT_EQ(img->brighten(), 1);
    expectVec3s(img->mesh()->vertices(), {{0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}});
    expectVec2s(img->mesh()->uv(), {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.5f}});
    // uv2 holds the clamped shader values: x is 1 - saturation = 1 - 0 and y is the brightness,
    // limited to 1.
    EXPECT_EQ(img->mesh()->uv2(), std::vector<Vec2>(4, Vec2(1, 1)));
    EXPECT_EQ(img->mesh()->colors(), std::vector<engine::Color>(4, {0, 1, 0, 0.5f}));
    EXPECT_EQ(img->ImageMesh()->sharedMesh(), img->mesh());
}

// Image3D either owns a dynamic material made for its texture or shows a material handed in by the
// caller. setTexture and setMaterial each switch to their own mode, and only the owned material
// may be destroyed by the image.
TEST_F(MeshTest, ImageMaterialModes) {
    auto* go = engine::GameObject::create("image");
    auto* img = go->addComponent<Image3D>();
    auto texture = std::make_shared<engine::Texture2D>(512, 256);
    img->setTexture(texture);
    auto first = img->dynamicMaterial();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shader()->name(), Image3D::kDefaultShader);
    EXPECT_EQ(first->mainTexture(), texture);
    img->refresh();  // every render makes a fresh material and destroys the old one
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_NE(img->dynamicMaterial(), first);

    auto shared = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
    img->setMaterial(shared);
    EXPECT_TRUE(img->sharedMaterial());
    // Handing in a material drops the dynamic one and the texture, which is why the perfect size
    // falls to 0.
    EXPECT_EQ(img->dynamicMaterial(), nullptr);
    EXPECT_EQ(img->meshRenderer()->sharedMaterial(), shared);
    EXPECT_EQ(shared->mainTexture(), nullptr);  // the caller's material is left as it was
    EXPECT_EQ(img->PerfectWidth(), 0);          // no texture any more

    img->setIsValid(false);
    EXPECT_TRUE(img->meshRenderer()->enabled());  // only at the next render
    // Setting the texture renders at once, which does three things: it returns to an owned
    // material, applies the pending setIsValid(false) to the renderer and leaves the caller's
    // material alive.
    img->setTexture(texture);
    EXPECT_FALSE(img->sharedMaterial());
    EXPECT_FALSE(img->meshRenderer()->enabled());
    EXPECT_EQ(img->meshRenderer()->sharedMaterial(), img->dynamicMaterial());
    EXPECT_FALSE(shared->isDestroyed());

    // Holding the pointer keeps the material object readable after its owner is gone, so that
    // isDestroyed can still be asked.
    auto mat = img->dynamicMaterial();
    engine::destroyNow(go);
    EXPECT_TRUE(mat->isDestroyed());
}

TEST_F(MeshTest, PerfectSizeRoundsHalvesToEven) {
    auto* img = engine::GameObject::create("image")->addComponent<Image3D>();
    struct Case {
        int width;
        float uvWidth;
        int want;
    };
    // The size is the texture's size times the uv share, rounded: 5 * 0.5 = 2.5 and 3 * 0.5 = 1.5
    // both give 2, where rounding halves up would turn the first into 3. 100 * 0.333 = 33.3 is no
    // half and gives 33.
    for (const Case& c : {Case{512, 0.5f, 256}, Case{5, 0.5f, 2}, Case{3, 0.5f, 2},
                          Case{100, 0.333f, 33}}) {
        img->setTexture(std::make_shared<engine::Texture2D>(c.width, 8));
        img->setUv({0, 0, c.uvWidth, 0.5f});
        EXPECT_EQ(img->PerfectWidth(), c.want) << c.width << " x " << c.uvWidth;
        EXPECT_EQ(img->PerfectHeight(), 4);
    }
}

TEST_F(MeshTest, SheetAnimationShowsFramesFromTheTopRow) {
    auto* go = engine::GameObject::create("sheet");
    auto* img = go->addComponent<Image3D>();
    auto* anim = go->addComponent<assets::Image3DAnimation>();
    anim->mX = 4;
    anim->mY = 2;
    anim->mTotal = 8;
    // Ten frames a second, so each 0.1 s update advances by one; the first update already shows
    // frame 1.
    anim->mFreq = 10;
    std::vector<int> frames;
    std::vector<engine::Rect> rects;
    for (int i = 0; i < 9; ++i) {
        world.runFrames(1, 0.1);
        frames.push_back(anim->currentFrame());
        rects.push_back(img->uv());
    }
    // After frame 7 the count wraps to 0, because mTotal is 8.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
    // Frame f sits in column f % 4 and row f / 4, counted from the top, so v = (2 - 1 - row) / 2.
    // Frame 1 gives (0.25, 0.5) and frame 4, in the second row, gives (0, 0).
    EXPECT_EQ(rects[0], engine::Rect(0.25f, 0.5f, 0.25f, 0.5f));  // frame 1: top row
    EXPECT_EQ(rects[3], engine::Rect(0, 0, 0.25f, 0.5f));         // frame 4: bottom row
    EXPECT_EQ(rects[7], engine::Rect(0, 0.5f, 0.25f, 0.5f));      // frame 0
}

// Adds a resource folder with two pictures that can be loaded by name. The folder is a member of
// the derived class, so it is destroyed before MeshTest resets the services.
class SpecifierTest : public MeshTest {
protected:
    SpecifierTest() {
        engine::Texture2D picture(8, 4);
        const auto png = picture.encodeToPNG();
        folder.write("textures/a", png);
        folder.write("textures/b", png);
    }
    assetstest::ResourceFolder folder;
};

TEST_F(SpecifierTest, LoadsIntoASharedMaterialAndGivesOldTexturesBack) {
    auto* go = engine::GameObject::create("painting");
    auto* img = go->addComponent<Image3D>();
    auto* spec = go->addComponent<assets::Image3DSpecifier>();
    spec->rendererQ = 3100;
    spec->load("textures/a");
    // The texture arrives in a later frame, so the results can be checked only after some frames
    // have run.
    world.runFrames(3);
    ASSERT_TRUE(spec->material());
    EXPECT_EQ(spec->material()->renderQueue(), 3100);
    ASSERT_TRUE(spec->material()->mainTexture());
    EXPECT_EQ(img->material(), spec->material());
    EXPECT_TRUE(img->sharedMaterial());
    // The component holds one reference for the texture it shows and must give it back on each
    // change, failure or destruction; the counts below follow that rule.
    EXPECT_EQ(assets::TextureLoader::refCount("textures/a"), 1);

    spec->load("textures/a");  // already shown: nothing asked
    world.runFrames(3);
    // A second reference for the same name would never be matched by a release, so the count has
    // to stay at 1.
    EXPECT_EQ(assets::TextureLoader::refCount("textures/a"), 1);

    spec->load("textures/b");
    world.runFrames(3);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/a"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/b"), 1);

    spec->load("textures/none");  // fails: the old one is given back, nothing shown
    world.runFrames(3);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/b"), 0);
    // The material itself survives a failed load and only loses its texture, ready for the next
    // one.
    EXPECT_EQ(spec->material()->mainTexture(), nullptr);

    spec->load("textures/a");
    world.runFrames(3);
    auto mat = spec->material();
    // Destroying the object releases both things the component owns: the texture reference and the
    // material.
    engine::destroyNow(go);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/a"), 0);
    EXPECT_TRUE(mat->isDestroyed());
}

TEST_F(SpecifierTest, ALateTextureForAnOlderNameGoesBack) {
    auto* go = engine::GameObject::create("painting");
    go->addComponent<Image3D>();
    auto* spec = go->addComponent<assets::Image3DSpecifier>();
    // Both requests are under way at once. When "a" arrives, it is no longer the wanted name, so
    // its reference is released and it must not replace "b", whichever comes first.
    spec->load("textures/a");
    spec->load("textures/b");  // asked before the first arrived
    world.runFrames(4);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/a"), 0);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/b"), 1);
    EXPECT_EQ(spec->material()->mainTexture()->name(), "b");
}

}  // namespace

namespace {

// The texture's size in pixels and the object scale expected after fitting.
struct FitCase {
    const char* name;
    int width, height;
    Vec3 scale;
};

// Runs the MeshTest fixture once for each FitCase.
class ImageFit : public MeshTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ImageFit, ShrinksIntoTheBoxNeverEnlargesAndAnchorsAtTheBottom) {
    const FitCase& c = GetParam();
    auto* go = engine::GameObject::create("portrait");
    auto* img = go->addComponent<Image3D>();
    img->setTexture(std::make_shared<engine::Texture2D>(c.width, c.height));
    go->addComponent<assets::ImageAdaption>();
    // The fitting happens during a frame, so one has to run before the scale is read.
    world.runFrames(1);
    // Both sides shrink by the smaller of 630 / width and 792 / height, at most 1, which keeps the
    // proportions. 1260 x 792 is limited by its width: 0.5 gives 630 x 396.
    EXPECT_EQ(go->transform().localScale(), c.scale);
    EXPECT_EQ(img->anchor(), Vec2(0.5f, 0));
}

// The three cases cover a limit by width, no limit at all and a limit by height.
INSTANTIATE_TEST_SUITE_P(Pictures, ImageFit,
                         ::testing::Values(FitCase{"WideHalved", 1260, 792, {630, 396, 1}},
                                           FitCase{"SmallKept", 300, 400, {300, 400, 1}},
                                           FitCase{"TallHalved", 630, 1584, {315, 792, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, ImageFitFollowsTextureRectangleAndBoxChanges) {
    auto* go = engine::GameObject::create("portrait");
    auto* img = go->addComponent<Image3D>();
    img->setTexture(std::make_shared<engine::Texture2D>(1260, 792));
    auto* fit = go->addComponent<assets::ImageAdaption>();
    world.runFrames(1);
    // The size being fitted is the visible part: half of 1260 is 630, so the picture is no longer
    // halved.
    img->setUv({0, 0, 0.5f, 1});  // 630 x 792: fits as it is
    world.runFrames(1);
    EXPECT_EQ(go->transform().localScale(), Vec3(630, 792, 1));
    // A plain field, so the change is picked up in the next frame: 396 / 792 = 0.5 turns 630 x 792
    // into 315 x 396.
    fit->maxHeight = 396;
    world.runFrames(1);
    EXPECT_EQ(go->transform().localScale(), Vec3(315, 396, 1));
    img->setTexture(std::make_shared<engine::Texture2D>(100, 100));
    world.runFrames(1);
    // The uv rectangle stays from before, so half of the 100-pixel width is shown. 50 x 100 lies
    // within the box and is not enlarged.
    EXPECT_EQ(go->transform().localScale(), Vec3(50, 100, 1));

    // Without a texture, or without an image, the object is left alone.
    auto* bare = engine::GameObject::create("bare");
    // An unusual starting scale makes any write to it visible.
    bare->transform().setLocalScale({7, 7, 7});
    bare->addComponent<assets::ImageAdaption>();
    auto* blank = engine::GameObject::create("blank");
    blank->transform().setLocalScale({3, 3, 3});
    blank->addComponent<Image3D>();
    blank->addComponent<assets::ImageAdaption>();
    // Several frames, since the fitting looks for changes in each of them and must leave these
    // objects alone every time.
    world.runFrames(3);
    EXPECT_EQ(bare->transform().localScale(), Vec3(7, 7, 7));
    EXPECT_EQ(blank->transform().localScale(), Vec3(3, 3, 3));
}

}  // namespace

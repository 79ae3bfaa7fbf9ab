// The render-texture atlas: cell placement and refusal when the page is full, pictures by path
// and handed over, labels flushed on the second frame step, and a lost texture redrawn.
#include "assets/atlas/render_texture_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/services.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "folder_paths.h"
#include "gui/label.h"
#include "gui/ui_root.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using assets::RenderTextureAtlas;
using engine::Rect;

namespace {

std::shared_ptr<engine::Texture2D> picture(const std::string& name, int w = 8, int h = 8) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->setName(name);
    return t;
}

class RenderTextureAtlasTest : public ::testing::Test {
protected:
    RenderTextureAtlasTest() {
        engine::Log::setConsoleOutput(false);
        const auto png = engine::Texture2D(4, 4).encodeToPNG();
        folder.write("cards/hero", png);
        folder.write("cards/boss", png);
        gui::registerComponents();
        engine::Templates::registerTemplate(
            RenderTextureAtlas::kLabelTemplate,
            nlohmann::json::parse(R"({"name": "UILabelPrefab", "components": [
                {"type": "UILabel", "width": 100, "height": 32, "text": ""}]})"));
        atlas = RenderTextureAtlas::Instance();
        // A small texture keeps the tests fast; the layout is the default one.
        atlas->init(64, 64, 1536, 1536, engine::RenderTextureFormat::ARGB32, 30);
    }
    ~RenderTextureAtlasTest() override {
        engine::resetAllServices();
    }
    // The lower-left corner of a rectangle in layout units.
    static std::pair<int, int> cell(Rect uv) {
        return {static_cast<int>(std::lround(uv.x * 1536)),
                static_cast<int>(std::lround(uv.y * 1536))};
    }
    RenderTextureAtlas::TextureLoadedHandler keep(std::vector<Rect>& into) {
        return [&into](const std::shared_ptr<engine::Material>&, Rect uv) { into.push_back(uv); };
    }
    std::vector<std::string> activeLabelTexts() {
        std::vector<std::string> out;
        for (gui::UILabel* l : engine::findObjectsOfType<gui::UILabel>()) out.push_back(l->text());
        return out;
    }

    assetstest::ResourceFolder folder;
    engine::World world;
    engine::LogCapture log;
    RenderTextureAtlas* atlas;
};

TEST_F(RenderTextureAtlasTest, CellsGrowFromOppositeCornersAndSizesPickTheCell) {
    using P = std::pair<int, int>;
    std::vector<P> small, large;
    for (int i = 0; i < 4; ++i) small.push_back(cell(atlas->addTexture(picture("s" + std::to_string(i)), 256, 256)));
    for (int i = 0; i < 4; ++i) large.push_back(cell(atlas->addTexture(picture("l" + std::to_string(i)), 300, 200)));
    EXPECT_EQ(small, (std::vector<P>{{1280, 1280}, {1280, 1024}, {1024, 1280}, {1024, 1024}}));
    EXPECT_EQ(large, (std::vector<P>{{0, 0}, {512, 0}, {1024, 0}, {0, 512}}));
    EXPECT_TRUE(log.contains("render texture atlas inited"));
    ASSERT_TRUE(atlas->renderTexture());
    EXPECT_EQ(atlas->renderTexture()->width(), 64);
    EXPECT_EQ(atlas->camera()->cullingMask(), 1 << 30);
    EXPECT_FALSE(atlas->camera()->enabled());
    EXPECT_EQ(atlas->camera()->targetTexture(), nullptr);
    EXPECT_EQ(atlas->material1()->mainTexture(), atlas->renderTexture());

    // The same texture and size is one cell; 600 x 100 is refused.
    const Rect again = atlas->addTexture(picture("s0"), 256, 256);
    EXPECT_EQ(cell(again), (P{1280, 1280}));
    EXPECT_FLOAT_EQ(again.width, 256.0f / 1536);
    EXPECT_EQ(atlas->addTexture(picture("wide"), 600, 100), Rect());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "image size out of range"));
    EXPECT_THROW(atlas->addTexture(picture("huge"), 2000, 10), std::invalid_argument);
}

TEST_F(RenderTextureAtlasTest, AFullPageRefusesInsteadOfOverlapping) {
    // One large cell in the lower-left, then small cells until the page is full: the small
    // cells of the lowest band that would cover the large one are refused.
    atlas->addTexture(picture("large"), 512, 512);
    int placed = 0;
    for (int i = 0; i < 40; ++i) {
        if (atlas->addTexture(picture("s" + std::to_string(i)), 256, 256) != Rect()) ++placed;
    }
    EXPECT_EQ(placed, 12 + 12 + 8);
    EXPECT_EQ(log.count("image size out of range"), 40 - placed);
    EXPECT_EQ(atlas->placedTextures().size(), 1u + placed);
    // The refused ones left no entry and drew nothing.
    EXPECT_EQ(atlas->pictureDraws(), 1 + placed);
}

TEST_F(RenderTextureAtlasTest, PicturesByPathShareOneLoadAndAnswerInOrder) {
    std::vector<Rect> first, second, own, failed;
    atlas->getTexture("cards/hero", keep(first), 256, 256);
    atlas->getUITexture("cards/hero", keep(second), 256, 256);
    atlas->getTexture("cards/hero", keep(own));  // its own size: another key
    atlas->getTexture("cards/missing", keep(failed), 256, 256);
    world.runFrames(4);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(cell(own[0]), cell(first[0]));
    EXPECT_FLOAT_EQ(own[0].width, 4.0f / 1536);
    EXPECT_EQ(failed, std::vector<Rect>{Rect()});
    EXPECT_TRUE(log.contains("tex not found...   path : cards/missing"));

    // Placed: answered inside the call, with the material of the asked kind.
    std::shared_ptr<engine::Material> got;
    atlas->getUITexture("cards/hero",
                        [&](const std::shared_ptr<engine::Material>& m, Rect) { got = m; }, 256,
                        256);
    EXPECT_EQ(got, atlas->material2());
    EXPECT_LE(assets::TextureLoader::refCount("cards/hero"), 0);  // given back after drawing

    // A throwing handler is logged and the others still run.
    std::vector<Rect> after;
    atlas->getTexture("cards/boss", [](const auto&, Rect) { throw std::runtime_error("boom"); },
                      512, 512);
    atlas->getTexture("cards/boss", keep(after), 512, 512);
    world.runFrames(4);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(RenderTextureAtlasTest, LabelsAreDrawnOnTheSecondStepAndFillCellsUpward) {
    std::vector<Rect> a, b, c;
    atlas->getLabelTexture("Hero", 3, keep(a));
    atlas->getLabelTexture("Hero", 3, keep(b));
    atlas->getLabelTexture("Hero", 4, keep(c));
    EXPECT_EQ(atlas->placedLabels().size(), 2u);
    world.runFrames(1);
    EXPECT_TRUE(a.empty());
    const int renders = atlas->camera()->renderCount();
    world.runFrames(1);
    EXPECT_EQ(atlas->camera()->renderCount(), renders + 1);  // one render for all labels
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(b, a);
    ASSERT_EQ(c.size(), 1u);
    // The first label cell is the first small cell; labels stack upward by the template's
    // 32-pixel height, the uv lifted by 0.001 of the atlas size.
    EXPECT_FLOAT_EQ(a[0].x, 1280.0f / 1536);
    EXPECT_FLOAT_EQ(a[0].y, (1280.0f + 1.536f) / 1536);
    EXPECT_FLOAT_EQ(c[0].y, (1312.0f + 1.536f) / 1536);
    EXPECT_FLOAT_EQ(a[0].width, 100.0f / 1536);
    EXPECT_EQ(atlas->waitingLabels(), 0u);

    // 256 / 32 = 8 labels a cell: the ninth reserves "labelTexture2".
    for (int i = 0; i < 7; ++i) atlas->getLabelTexture("n" + std::to_string(i), 2, nullptr);
    EXPECT_EQ(atlas->placedTextures().count("labelTexture2"), 1u);
    EXPECT_FLOAT_EQ(atlas->placedLabels().at("n6_2").uv.y, (1024.0f + 1.536f) / 1536);
}

TEST_F(RenderTextureAtlasTest, ALostTextureIsRebuiltWithEveryRectangleKept) {
    const auto handed = picture("frame");
    const Rect handedUv = atlas->addTexture(handed, 256, 256);
    std::vector<Rect> byPath, label;
    atlas->getTexture("cards/hero", keep(byPath), 256, 256);
    atlas->getLabelTexture("Li_Wei", 5, keep(label));  // "_" in the text
    world.runFrames(4);
    ASSERT_EQ(byPath.size(), 1u);
    ASSERT_EQ(label.size(), 1u);
    const int draws = atlas->pictureDraws();
    const int creates = atlas->renderTexture()->createCount();

    world.sendApplicationPause(false);  // back from the background
    EXPECT_FALSE(atlas->renderTexture()->isCreated());
    world.runFrames(1);
    EXPECT_TRUE(atlas->renderTexture()->isCreated());
    EXPECT_EQ(atlas->renderTexture()->createCount(), creates + 1);
    EXPECT_GE(atlas->pictureDraws(), draws + 1);  // the handed-over picture, at once
    EXPECT_EQ(activeLabelTexts(), std::vector<std::string>{"Li_Wei"});
    world.runFrames(4);
    EXPECT_EQ(atlas->pictureDraws(), draws + 2);  // and the picture by path, reloaded
    EXPECT_TRUE(activeLabelTexts().empty());
    EXPECT_EQ(atlas->addTexture(handed, 256, 256), handedUv);
    EXPECT_EQ(atlas->placedTextures().at("cards/hero_256x256").uv, byPath[0]);
    EXPECT_EQ(atlas->placedLabels().at("Li_Wei_5").uv, label[0]);
    EXPECT_EQ(atlas->placedLabels().size(), 1u);
    EXPECT_EQ(atlas->placedTextures().size(), 3u);  // two pictures and the label cell
}

TEST_F(RenderTextureAtlasTest, ClearStartsAgainAtTheFirstCellsAndDropsLateLoads) {
    atlas->addTexture(picture("a"), 256, 256);
    atlas->addTexture(picture("b"), 512, 512);
    std::vector<Rect> late;
    atlas->getTexture("cards/hero", keep(late), 256, 256);
    const auto texture = atlas->renderTexture();
    RenderTextureAtlas::ClearInstance();
    EXPECT_TRUE(log.contains("render texture atlas cleared"));
    EXPECT_FALSE(atlas->isInited());
    EXPECT_TRUE(texture->isDestroyed());
    world.runFrames(4);
    EXPECT_TRUE(late.empty());
    EXPECT_FALSE(atlas->isInited());  // the late picture did not reopen the atlas
    EXPECT_LE(assets::TextureLoader::refCount("cards/hero"), 0);

    atlas->init(64, 64, 1536, 1536, engine::RenderTextureFormat::ARGB32, 30);
    EXPECT_EQ(cell(atlas->addTexture(picture("c"), 256, 256)), (std::pair<int, int>{1280, 1280}));
    EXPECT_EQ(cell(atlas->addTexture(picture("d"), 512, 512)), (std::pair<int, int>{0, 0}));
}

TEST_F(RenderTextureAtlasTest, LayoutSizeOutOfBoundsIsRefused) {
    atlas->clear();
    EXPECT_THROW(atlas->init(1024, 1024, 8, 1536, engine::RenderTextureFormat::ARGB32, 30),
                 std::invalid_argument);
    EXPECT_FALSE(atlas->isInited());
    world.setScreenSize(480, 800);
    EXPECT_EQ(RenderTextureAtlas::getAtlasSize(), 1024);
}

}  // namespace

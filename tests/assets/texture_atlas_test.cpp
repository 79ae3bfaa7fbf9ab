// The processor-side atlas: cell placement, scaling to an asked size, pixels copied into the
// page, waiting requests, failures and a full page.
#include "assets/atlas/texture_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/services.h"

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "folder_paths.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using assets::TextureAtlas;
using engine::Rect;
using P = std::pair<int, int>;

namespace {

// The name matters as much as the pixels, because the atlas finds an already placed picture by it;
// each test gives different pictures different names. The pixel list must hold exactly w * h
// colours.
std::shared_ptr<engine::Texture2D> picture(const std::string& name, int w, int h,
                                           engine::Color fill = {1, 0, 0, 1}) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->setName(name);
    t->setPixels(std::vector<engine::Color>(static_cast<size_t>(w * h), fill));
    t->apply();
    return t;
}

// Turns a uv origin back into page pixels: 0.875 * 2048 gives 1792. Rounding absorbs float error,
// where a plain cast could drop to the pixel below.
P cell(Rect uv) {
    return {static_cast<int>(std::lround(uv.x * 2048)), static_cast<int>(std::lround(uv.y * 2048))};
}

class TextureAtlasTest : public ::testing::Test {
protected:
    TextureAtlasTest() {
        engine::Log::setConsoleOutput(false);
        // A side of 300 lies between the two cell sizes, so this picture needs a 512 cell unless
        // the request scales it down to fit a 256 one.
        folder.write("icons/big", engine::Texture2D(300, 300).encodeToPNG());
    }
    ~TextureAtlasTest() override {
        // Runs in the destructor body, while the folder, world and log members still exist; they
        // are destroyed only after it.
        engine::resetAllServices();
    }
    TextureAtlas& atlas() { return TextureAtlas::Instance(); }
    // The handler holds the vector by reference, so the vector must live until the request is
    // answered or dropped.
    TextureAtlas::Texture2DLoadedHandler keep(std::vector<Rect>& into) {
        return [&into](const std::shared_ptr<engine::Material>&, Rect uv) { into.push_back(uv); };
    }
    assetstest::ResourceFolder folder;
    engine::World world;
    engine::LogCapture log;
};

// Small cells are 256 wide and run leftwards from (1792, 1792), eight to a row, so the ninth
// starts a row at y 1536. Large cells are 512 wide and run rightwards from (0, 0), four to a row,
// so the fifth lands at (0, 512).
TEST_F(TextureAtlasTest, CellsFillRowsFromOppositeCornersAndPixelsLandInTheirCell) {
    std::vector<P> small, large;
    for (int i = 0; i < 9; ++i)
        small.push_back(cell(atlas().AddTexture2D(picture("s" + std::to_string(i), 16, 16), false)));
    for (int i = 0; i < 5; ++i)
        large.push_back(cell(atlas().AddTexture2D(picture("l" + std::to_string(i), 300, 8), false)));
    EXPECT_EQ(std::vector<P>(small.begin(), small.begin() + 4),
              (std::vector<P>{{1792, 1792}, {1536, 1792}, {1280, 1792}, {1024, 1792}}));
    EXPECT_EQ(small[8], (P{1792, 1536}));
    EXPECT_EQ(large, (std::vector<P>{{0, 0}, {512, 0}, {1024, 0}, {1536, 0}, {0, 512}}));

    auto page = atlas().texture();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->name(), TextureAtlas::kTextureName);
    EXPECT_EQ(page->width(), 2048);
    EXPECT_EQ(atlas().material2()->mainTexture(), page);
    const auto blue = picture("blue", 4, 2, {0, 0, 1, 1});
    const Rect uv = atlas().AddTexture2D(blue, true);
    // Tenth small picture, so second cell of the second row: 1792 - 256 = 1536.
    EXPECT_EQ(cell(uv), (P{1536, 1536}));
    EXPECT_EQ(page->getPixel(1536, 1536), (engine::Color{0, 0, 1, 1}));
    // The 4 by 2 picture ends at x 1539 and y 1537, so this is its far corner; x 1540 is the first
    // untouched pixel beside it.
    EXPECT_EQ(page->getPixel(1539, 1537), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(page->getPixel(1540, 1536), (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(atlas().AddTexture2D(blue, true), uv);  // found again by its name

    // Wider than a 512 cell: the answer is an empty Rect and a warning, not an exception.
    EXPECT_EQ(atlas().AddTexture2D(picture("wide", 600, 10), false), Rect());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "image size out of range"));
}

// A side of 260 just misses the 256 cell, so each picture takes a 512 one, and 4 * 4 of them cover
// the page. Small cells share that same space, so the 8 by 8 picture is refused too.
TEST_F(TextureAtlasTest, AFullPageRefusesEveryFurtherCell) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NE(atlas().AddTexture2D(picture("l" + std::to_string(i), 260, 260), false), Rect())
            << i;
    }
    const size_t placed = atlas().placedCount();
    EXPECT_EQ(atlas().AddTexture2D(picture("one more", 260, 260), false), Rect());
    EXPECT_EQ(atlas().AddTexture2D(picture("small", 8, 8), false), Rect());
    EXPECT_EQ(atlas().placedCount(), placed);
    EXPECT_EQ(log.count("image size out of range"), 2);
}

TEST_F(TextureAtlasTest, LoadsScaleToTheAskedSizeAndShareTheWait) {
    std::vector<Rect> scaled, joined, own, failed;
    atlas().getTexture("icons/big", keep(scaled), 256, 256);
    atlas().getUITexture("icons/big", keep(joined), 256, 256);
    // Without an asked size this is a request of its own, although the name is the same as above.
    atlas().getTexture("icons/big", keep(own));
    atlas().getTexture("icons/none", keep(failed));
    world.runFrames(4);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(joined, scaled);
    EXPECT_EQ(cell(scaled[0]), (P{1792, 1792}));  // scaled into a small cell
    EXPECT_FLOAT_EQ(scaled[0].width, 256.0f / 2048);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(cell(own[0]), (P{0, 0}));  // its own 300 pixels take a large cell
    EXPECT_EQ(failed, std::vector<Rect>{Rect()});
    EXPECT_TRUE(log.contains("tex not found...   path : icons/none"));

    std::shared_ptr<engine::Material> got;
    atlas().getUITexture("icons/big", [&](const auto& m, Rect) { got = m; }, 256, 256);
    EXPECT_EQ(got, atlas().material2());  // placed: answered inside the call
}

TEST_F(TextureAtlasTest, ClearDestroysThePageAndStartsAgain) {
    atlas().AddTexture2D(picture("a", 8, 8), true);
    auto page = atlas().texture();
    auto mat = atlas().material1();
    // Still waiting when clear() is called; its handler must not run afterwards, even when frames
    // pass.
    std::vector<Rect> late;
    atlas().getTexture("icons/big", keep(late));
    atlas().clear();
    EXPECT_TRUE(page->isDestroyed());
    EXPECT_TRUE(mat->isDestroyed());
    world.runFrames(4);
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(atlas().placedCount(), 0u);
    EXPECT_EQ(cell(atlas().AddTexture2D(picture("b", 8, 8), true)), (P{1792, 1792}));
    EXPECT_NE(atlas().texture(), page);
    // Wider than the whole page, which throws, unlike the 600 pixel picture that was only refused.
    EXPECT_THROW(atlas().AddTexture2D(picture("huge", 3000, 1), false), std::invalid_argument);
}

}  // namespace

/*
 * Loads small encoded pictures by name and checks who gets which texture, how often it is counted
 * and when it is destroyed. A request is made first, then frames() moves the world on so that
 * reads can finish, and the handlers append their parameter and texture to got. A name that is
 * already cached is answered inside the call, without a frame. Each answered holder adds one to
 * the count and each Unload takes one away, while a refCount of -1 means that the name is not
 * cached.
 */
#include "assets/textures/texture_loader.h"
#include "engine/services.h"

#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "folder_paths.h"

#include <gtest/gtest.h>

#include <stdexcept>

using assets::TextureLoader;
using Tex = std::shared_ptr<engine::Texture2D>;

namespace {

class TextureLoaderTest : public ::testing::Test {
protected:
    // The same 3 by 2 picture is written under each name, so tests tell loads apart by parameter,
    // texture name or pointer, not by content.
    TextureLoaderTest() {
        engine::Log::setConsoleOutput(false);
        engine::Texture2D picture(3, 2);
        png = picture.encodeToPNG();
        // Names with ".png" or ".jpg" resolve with their dots turned into "_".
        for (const char* file : {"textures/hero/hero_1001_jpg", "cover_png", "bg/night",
                                 "textures/a_png", "textures/b_png"})
            folder.write(file, png);
    }
    // The reset comes before the members go, so a handler answered during it could still append to
    // got.
    ~TextureLoaderTest() override {
        engine::resetAllServices();
    }
    // A handler that keeps what it got, tagged with its parameter.
    TextureLoader::Texture2DLoadedHandler<int> keep() {
        // Captures the fixture, so the handler must not outlive it. The parameter goes first in
        // the pair, the reverse of the handler's own order.
        return [this](Tex t, int param) { got.emplace_back(param, t); };
    }
    void frames(int n = 3) { world.runFrames(n, 0.02); }

    std::vector<uint8_t> png;
    std::vector<std::pair<int, Tex>> got;
    assetstest::ResourceFolder folder;
    engine::World world;
    engine::LogCapture log;
};

}  // namespace

// The second request joins the waiting entry of the first, so the queue holds one entry but two
// handlers, both answered with the same texture. With false as the last argument, the texture
// stays cached at a count of zero until ClearUselessCache runs.
TEST_F(TextureLoaderTest, QueuedLoadsOfOneNameReadOnceAndCountBothHolders) {
    TextureLoader::LoadQueue<int>("textures/a.png", keep(), 1, false);
    TextureLoader::LoadQueue<int>("textures/a.png", keep(), 2, false);
    EXPECT_EQ(TextureLoader::queuedCount(), 1u);
    frames();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(got[1].second, got[0].second);
    EXPECT_EQ(got[0].first, 1);
    EXPECT_EQ(got[0].second->width(), 3);
    EXPECT_EQ(got[0].second->name(), "a");
    EXPECT_EQ(got[0].second->wrapMode(), engine::TextureWrapMode::Clamp);
    EXPECT_TRUE(got[0].second->isReadable());  // decoded by the loader itself
    EXPECT_EQ(TextureLoader::refCount("textures/a.png"), 2);
    // The loader's game object exists only while there is queue work, so it is gone once the queue
    // has run dry.
    EXPECT_EQ(engine::GameObject::find(TextureLoader::kObjectName), nullptr);

    // Cached: the handler runs inside the call.
    TextureLoader::Load<int>("textures/a.png", keep(), 3);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(TextureLoader::refCount("textures/a.png"), 3);

    // Kept while referenced; destroyed and forgotten once the last holder gave it back.
    Tex t = got[0].second;
    // Three holders were counted. Two Unloads leave 3 - 2 = 1, so the cleanup must spare the
    // texture; the third brings it to 0 and the next cleanup destroys it.
    TextureLoader::Unload(t);
    TextureLoader::Unload(t);
    TextureLoader::ClearUselessCache();
    EXPECT_FALSE(t->isDestroyed());
    TextureLoader::Unload(t);
    TextureLoader::ClearUselessCache();
    EXPECT_TRUE(t->isDestroyed());
    EXPECT_EQ(TextureLoader::refCount("textures/a.png"), -1);
    TextureLoader::Unload(t);  // no longer cached: nothing
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
}

// Both Loads start before either has finished, so neither finds the name cached. The second result
// must still join the first one's entry: one shared texture with a count of 2, not two textures of
// which one would be lost to the cache.
TEST_F(TextureLoaderTest, TwoParallelReadsOfOneNameShareOneCountedTexture) {
    TextureLoader::Load<int>("textures/b.png", keep(), 1);
    TextureLoader::Load<int>("textures/b.png", keep(), 2);
    frames();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(got[1].second, got[0].second);
    EXPECT_FALSE(got[0].second->isReadable());  // plain Load keeps no processor copy
    EXPECT_EQ(TextureLoader::refCount("textures/b.png"), 2);
    TextureLoader::Unload(got[0].second);
    TextureLoader::ClearUselessCache();
    EXPECT_FALSE(got[1].second->isDestroyed());  // still held by the second
    TextureLoader::Unload(got[1].second);
    TextureLoader::ClearUselessCache();
    EXPECT_TRUE(got[1].second->isDestroyed());
    EXPECT_EQ(TextureLoader::cachedCount(), 0u);
}

// With true as the last argument, the final Unload destroys the texture at once, with no
// ClearUselessCache call.
TEST_F(TextureLoaderTest, AnImmediateEntryGoesWithItsLastHolder) {
    TextureLoader::LoadQueue<int>("cover.png", keep(), 1, true);
    frames();
    // Cached by now, so it is answered inside the call and no frames are needed before the size
    // check.
    TextureLoader::LoadQueue<int>("cover.png", keep(), 2, true);
    ASSERT_EQ(got.size(), 2u);
    Tex t = got[0].second;
    EXPECT_EQ(t->name(), "cover");
    TextureLoader::Unload(t);
    EXPECT_FALSE(t->isDestroyed());
    EXPECT_EQ(TextureLoader::refCount("cover.png"), 1);
    TextureLoader::Unload(t);
    EXPECT_TRUE(t->isDestroyed());
    EXPECT_EQ(TextureLoader::refCount("cover.png"), -1);
}

// Three ways to fail: no such file, bytes that do not decode, and a name that climbs out of the
// folder. Each handler still runs exactly once, with a null texture, so a caller waiting for an
// answer is not left hanging.
TEST_F(TextureLoaderTest, FailuresAnswerNullAndCacheNothing) {
    TextureLoader::Load<int>("textures/missing.png", keep(), 1);
    folder.write("textures/broken_png", std::string("not an image"));
    TextureLoader::Load<int>("textures/broken.png", keep(), 2);
    TextureLoader::Load<int>("../secret.png", keep(), 3);
    frames();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& [param, t] : got) EXPECT_FALSE(t) << param;
    EXPECT_EQ(TextureLoader::cachedCount(), 0u);
    EXPECT_TRUE(log.contains("Refused image name '../secret.png'"));
}

TEST_F(TextureLoaderTest, AThrowingHandlerDoesNotStopTheQueue) {
    TextureLoader::LoadQueue<int>(
        "bg/night", [](Tex, int) { throw std::runtime_error("handler broke"); }, 0, false);
    TextureLoader::LoadQueue<int>("textures/hero/hero_1001.jpg", keep(), 1, false);
    frames();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "handler broke"));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(got[0].second->name(), "hero_1001");
    // The holder is counted even though its handler threw.
    EXPECT_EQ(TextureLoader::refCount("bg/night"), 1);
}

TEST_F(TextureLoaderTest, QueuedRequestsAreAnsweredWhenTheLoaderGoes) {
    // The held answer keeps the first read unfinished, so the second request is still waiting
    // behind it when the loader's object is destroyed. Both must then be answered with null.
    engine::WebRequests::registerFake(
        "file://" + (folder.root / "textures/a_png").string(),
        engine::FakeWebAnswer{png, std::nullopt, {}, 200, /*held=*/true});
    TextureLoader::LoadQueue<int>("textures/a.png", keep(), 1, false);
    TextureLoader::LoadQueue<int>("cover.png", keep(), 2, false);
    frames(2);
    engine::destroyNow(engine::GameObject::find(TextureLoader::kObjectName));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].second);
    EXPECT_FALSE(got[1].second);
    EXPECT_TRUE(log.contains("texture loader destroyed"));
    EXPECT_EQ(TextureLoader::queuedCount(), 0u);
}

// The texture is handed over without a cache entry, so there is no count to give back for it.
TEST_F(TextureLoaderTest, DefinedPhotosAreNotCached) {
    const std::string url = "http://photos.test/p/1_2_3.png";
    engine::WebRequests::registerFake(url, png);
    TextureLoader::LoadDefinePhoto<int>(url, keep(), 9);
    frames();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(TextureLoader::cachedCount(), 0u);
}

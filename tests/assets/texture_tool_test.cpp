/*
 * Checks the render texture helpers, camera captures and PNG writing against a simulated world.
 * Cameras clear to one solid colour each and nothing else is drawn, so a single pixel tells which
 * camera filled a target. Rendering helpers must leave the camera's target and enabled flag, and
 * the active render texture, as they found them. Files go to a temporary folder that the fixture
 * creates and removes.
 */
#include "assets/textures/texture_tool.h"
#include "engine/services.h"

#include "engine/device.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using assets::RenderTextureUtil;
using assets::TextureTool;

namespace {

class TextureToolTest : public ::testing::Test {
protected:
    TextureToolTest() {
        engine::Log::setConsoleOutput(false);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vermilion_texture_tool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~TextureToolTest() override {
        engine::resetAllServices();
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::filesystem::remove_all(folder, ignored);
    }
    engine::Camera* camera(const char* name, engine::Color background) {
        engine::GameObject* go = engine::GameObject::create(name);
        engine::Camera* c = go->addComponent<engine::Camera>();
        c->setClearFlags(engine::CameraClearFlags::SolidColor);
        c->setBackgroundColor(background);
        return c;
    }
    engine::World world;
    engine::LogCapture log;
    std::filesystem::path folder;
};

}  // namespace

// The two memory sizes are added up: 300 + 200 = 500 picks the 16-bit format and 400 + 113 = 513
// the 32-bit one. The second case has less graphics memory, so that figure alone does not decide.
TEST_F(TextureToolTest, SmallDevicesGetSixteenBitRenderTextures) {
    struct Case {
        int system, graphics;
        engine::RenderTextureFormat want;
    };
    for (const Case& c : {Case{300, 200, engine::RenderTextureFormat::ARGB4444},
                          Case{400, 113, engine::RenderTextureFormat::ARGB32}}) {
        engine::Device::setSystemMemoryMB(c.system);
        engine::Device::setGraphicsMemoryMB(c.graphics);
        EXPECT_EQ(TextureTool::GetRenderTextureFormat(), c.want) << c.system << "+" << c.graphics;
        auto rt = TextureTool::CreateRenderTexture(8, 8, 16);
        EXPECT_EQ(rt->format(), c.want);
        EXPECT_TRUE(rt->isCreated());
        // A new target must already be cleared, not hold leftover pixels.
        EXPECT_EQ(rt->storedPixel(3, 3), engine::Color::clear());
    }
}

TEST_F(TextureToolTest, CameraRenderRestoresTheCameraAndScreenShotSkipsOwnTargets) {
    engine::Camera* main = camera("Main", engine::Color(1, 0, 0, 1));
    main->gameObject()->setTag("MainCamera");
    engine::Camera* own = camera("Own", engine::Color(0, 1, 0, 1));
    // A camera with a target of its own is drawing for something other than the screen, so the
    // screenshot must pass it by and leave that target in place.
    auto ownTarget = std::make_shared<engine::RenderTexture>(4, 4, 0);
    own->setTargetTexture(ownTarget);
    engine::Camera* off = camera("Off", engine::Color(0, 0, 1, 1));
    off->setEnabled(false);

    auto rt = TextureTool::CreateRenderTexture(4, 4, 0);
    // Rendering on request works for a disabled camera, which stays disabled and gets its empty
    // target back.
    TextureTool::CameraRender(*off, rt);
    EXPECT_FALSE(off->enabled());
    EXPECT_EQ(off->targetTexture(), nullptr);
    EXPECT_EQ(off->renderCount(), 1);
    EXPECT_EQ(rt->storedPixel(0, 0), engine::Color(0, 0, 1, 1));

    std::shared_ptr<engine::RenderTexture> shot = TextureTool::ScreenShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(own->renderCount(), 0);
    // Still 1 from the direct render above: the screenshot skips disabled cameras.
    EXPECT_EQ(off->renderCount(), 1);
    EXPECT_EQ(main->renderCount(), 1);
    EXPECT_EQ(own->targetTexture(), ownTarget);

    std::shared_ptr<engine::Texture2D> copy =
        TextureTool::ConvertRenderTextureToTexture2D(shot, engine::TextureFormat::RGBA32);
    EXPECT_EQ(copy->width(), shot->width());
    EXPECT_EQ(copy->getPixel(0, 0), engine::Color(1, 0, 0, 1));
    // Reading pixels back needs the source to be the active target, so the conversion has to put
    // the previous one, here none, back.
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);

    std::shared_ptr<engine::Texture2D> captured =
        RenderTextureUtil::CaptureCamera(*off, engine::Rect(0, 0, 2, 2));
    EXPECT_EQ(captured->format(), engine::TextureFormat::BGRA32);
    EXPECT_EQ(captured->width(), 2);
    EXPECT_EQ(captured->getPixel(1, 1), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(off->targetTexture(), nullptr);
}

TEST_F(TextureToolTest, PngFilesAreReplacedAndMissingFoldersRefused) {
    engine::Texture2D picture(2, 2);
    picture.setPixel(0, 0, engine::Color(1, 1, 1, 1));
    const std::string file = (folder / "share.png").string();
    // An existing file at the path shows that writing replaces it; decoding it below would fail if
    // the old text were still there.
    ASSERT_TRUE(engine::FileSystem::writeText(file, "old"));
    EXPECT_TRUE(TextureTool::WriteTexture2DToDisk(&picture, file));
    // Starts at 1 by 1 on purpose: a width of 2 can then only come from the decoded file.
    engine::Texture2D back(1, 1);
    ASSERT_TRUE(back.loadImage(*engine::FileSystem::readBytes(file)));
    EXPECT_EQ(back.width(), 2);
    // The parent folder does not exist and is not created: the write returns false and logs the
    // path.
    EXPECT_FALSE(TextureTool::WriteTexture2DToDisk(&picture, (folder / "none" / "a.png").string()));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "none/a.png"));
    EXPECT_FALSE(TextureTool::WriteTexture2DToDisk(nullptr, file));
}

// The pivot tool: values outside the picture become its middle, a loaded picture puts the
// pivot in its middle, and a missing picture is named in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "debug/test_tools.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/world.h"
#include "ui/widgets/ui_texture_free_pivot.h"

namespace {

// The pivot component and the tool sit on the same object, so the effect of a tool call can be
// read back from the pivot.
class PivotTool : public ::testing::Test {
protected:
    PivotTool() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        engine::GameObject* go = engine::GameObject::create("Picture");
        pivot = go->addComponent<ui::UITextureFreePivot>();
        tool = go->addComponent<debug::GravityCenterTool>();
    }
    ~PivotTool() override { engine::resetAllServices(); }

    engine::World world;
    ui::UITextureFreePivot* pivot = nullptr;
    debug::GravityCenterTool* tool = nullptr;
};

TEST_F(PivotTool, ValuesOutsideThePictureBecomeItsMiddle) {
    // With no picture loaded the size counts as 100. Both borders are allowed, so 0 and 100 are
    // kept, while -5 and 101 become 50.
    const struct {
        int set, stored;
    } cases[] = {{-5, 50}, {100, 100}, {101, 50}, {0, 0}, {30, 30}};
    for (const auto& c : cases) {
        // With an argument this sets the value, without one it reads it. The pivot receives the
        // fraction, so 30 becomes 0.3.
        tool->GravityCenterX(c.set);
        EXPECT_EQ(tool->GravityCenterX(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(pivot->freePivotOffset().x, c.stored / 100.0f) << c.set;
    }
}

TEST_F(PivotTool, ALoadedPicturePutsThePivotInItsMiddle) {
    // The pixel values depend on the size, 300 / 2 = 150 and 200 / 2 = 100, while the pivot offset
    // is a fraction and becomes 0.5 on both axes.
    tool->TextureLoaded(std::make_shared<engine::Texture2D>(300, 200));
    EXPECT_EQ(tool->GravityCenterX(), 150);
    EXPECT_EQ(tool->GravityCenterY(), 100);
    EXPECT_FLOAT_EQ(debug::GravityCenterTool::pivotOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(pivot->freePivotOffset().y, 0.5f);
    EXPECT_EQ(pivot->mainTexture()->width(), 300);

    // Capturing starts after the successful load, so the error found below belongs to the missing
    // picture.
    engine::LogCapture log;
    tool->m_textureName = "no_such_heroine";
    EXPECT_FALSE(tool->ApplyTexture());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find the file : ")) << log.text();
    EXPECT_EQ(pivot->mainTexture()->width(), 300);  // the shown picture stays
}

TEST_F(PivotTool, APictureStoredWithoutItsExtensionLoadsWithoutAFailedRead) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("vermilion_pivot_" + std::to_string(::getpid()) + "_without_extension");
    const auto folder = root / "downloads" / "textures" / "heros" / "heroes";
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> png = engine::Texture2D(6, 4).encodeToPNG();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the tool reads it.
    std::ofstream(folder / "battle_1", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    engine::FileSystem::setContentFolder(root);
    engine::LogCapture log;
    // The name carries its own subfolder and is resolved below downloads/textures/heros.
    tool->m_textureName = "heroes/battle_1";
    EXPECT_TRUE(tool->ApplyTexture());
    EXPECT_EQ(pivot->mainTexture()->width(), 6);
    // An empty log shows that no failed attempt under another file name was reported before the
    // picture was found.
    EXPECT_TRUE(log.lines().empty()) << log.text();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace

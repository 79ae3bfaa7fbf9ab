// The pivot tool: values outside the picture become its middle, a loaded picture puts the
// pivot in its middle, and a missing picture is named in the log.
#include <gtest/gtest.h>

#include <memory>

#include "debug/test_tools.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/world.h"
#include "ui/widgets/ui_texture_free_pivot.h"

namespace {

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
    const struct {
        int set, stored;
    } cases[] = {{-5, 50}, {100, 100}, {101, 50}, {0, 0}, {30, 30}};
    for (const auto& c : cases) {
        tool->GravityCenterX(c.set);
        EXPECT_EQ(tool->GravityCenterX(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(pivot->freePivotOffset().x, c.stored / 100.0f) << c.set;
    }
}

TEST_F(PivotTool, ALoadedPicturePutsThePivotInItsMiddle) {
    tool->TextureLoaded(std::make_shared<engine::Texture2D>(300, 200));
    EXPECT_EQ(tool->GravityCenterX(), 150);
    EXPECT_EQ(tool->GravityCenterY(), 100);
    EXPECT_FLOAT_EQ(debug::GravityCenterTool::pivotOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(pivot->freePivotOffset().y, 0.5f);
    EXPECT_EQ(pivot->mainTexture()->width(), 300);

    engine::LogCapture log;
    tool->m_textureName = "no_such_heroine";
    EXPECT_FALSE(tool->ApplyTexture());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not find the file : ")) << log.text();
    EXPECT_EQ(pivot->mainTexture()->width(), 300);  // the shown picture stays
}

}  // namespace

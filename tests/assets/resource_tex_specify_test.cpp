/*
 * Checks how an image component under a UI root loads its texture when enabled and fits it to the
 * layout's height. The fixture registers a 1024x512 texture and builds a root with a layout and a
 * child widget. The test then reads the widget's size, its uv window and the number of finish
 * callbacks.
 */
#include "assets/textures/resource_tex_specify.h"

#include "core/ui_layout_root.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gui/texture_widget.h"

#include <gtest/gtest.h>

using assets::ResourceTexSpecify;

namespace {

class Layout : public engine::Behaviour, public core::IUILayoutRoot {
public:
    int32_t canvasWidth() const override { return 720; }
    int32_t canvasHeight() const override { return 1200; }
    // Counts twice, above and below the canvas: 1200 + 2 * 39.6 = 1279.2.
    float paddingV() const override { return 39.6f; }
};

class ResourceTexSpecifyTest : public ::testing::Test {
protected:
    ResourceTexSpecifyTest() {
        engine::Log::setConsoleOutput(false);
        engine::Resources::registerTexture("textures/bg/wide", 1024, 512);
        root = engine::GameObject::create("UIRoot");
        root->addComponent<Layout>();
        widgetObject = engine::GameObject::create("Bg", root);
        widget = widgetObject->addComponent<gui::UITexture>();
    }
    ~ResourceTexSpecifyTest() override { engine::Resources::clearRegistered(); }
    engine::World world;
    engine::LogCapture log;
    engine::GameObject* root;
    engine::GameObject* widgetObject;
    gui::UITexture* widget;
};

}  // namespace

TEST_F(ResourceTexSpecifyTest, HeightFixCropsTheSidesEvenly) {
    // Inactive while the fields are set, so that enabling finds image, heightFix and onFinish
    // already in place.
    widgetObject->setActive(false);
    auto* spec = widgetObject->addComponent<ResourceTexSpecify>();
    spec->image = "textures/bg/wide";
    spec->heightFix = true;
    int finished = 0;
    spec->onFinish = [&](ResourceTexSpecify&) { ++finished; };
    widgetObject->setActive(true);  // loads on enable
    ASSERT_TRUE(spec->getTex());
    EXPECT_EQ(spec->getTex()->width(), 1024);
    EXPECT_EQ(widget->width(), 720);
    EXPECT_EQ(widget->height(), 1280);  // 1279.2 rounded up
    const engine::Rect uv = widget->uvRect();
    // At height 1280 the picture is 2560 wide, and 720 / 2560 = 0.28125 of it shows. The rest is
    // split evenly: (1 - 0.28125) / 2 = 0.359375.
    EXPECT_FLOAT_EQ(uv.width, 0.28125f);
    EXPECT_FLOAT_EQ(uv.x, 0.359375f);
    EXPECT_EQ(finished, 1);

    // A missing texture is skipped without a callback.
    spec->loadImage("textures/bg/none");
    EXPECT_EQ(finished, 1);
    spec->loadImageById(14);  // no background table: nothing
    EXPECT_EQ(finished, 1);
}

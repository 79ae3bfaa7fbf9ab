// World points in design units, and a clipping panel's rectangle published to the shaders.
#include "ui/framework/dialogs/panel_clip_ui_effect.h"
#include "ui/framework/dialogs/transform_util.h"

#include "engine/render/shader.h"
#include "framework_fixture.h"

namespace {

using engine::Vec3;
using engine::Vec4;

class ScreenPoints : public uitest::FrameworkTest {};

TEST_F(ScreenPoints, WorldPointsInDesignUnitsFromTheCanvasCorner) {
    world.step(0.1);
    const float scale = uiConfig->Scale();
    ASSERT_GT(scale, 0);
    auto* marker = engine::GameObject::create("Marker", uiRootGo);
    marker->transform().setLocalPosition({100, -50, 0});
    const Vec3 expected{100 / scale + 320, -50 / scale + 480, 0};
    const Vec3 byPoint =
        ui::TransformUtil::GetPositionInStandardCoordinate(marker->transform().position(), *uiConfig);
    EXPECT_NEAR(byPoint.x, expected.x, 1e-3);
    EXPECT_NEAR(byPoint.y, expected.y, 1e-3);
    const Vec3 byTransform = ui::TransformUtil::GetPositionInStandardCoordinate(marker->transform());
    EXPECT_NEAR(byTransform.x, expected.x, 1e-3);
    EXPECT_NEAR(byTransform.y, expected.y, 1e-3);

    // Outside any UI root the point comes back as it is, with a line.
    auto* loose = engine::GameObject::create("Loose");
    loose->transform().setLocalPosition({7, 8, 9});
    EXPECT_EQ(ui::TransformUtil::GetPositionInStandardCoordinate(loose->transform()),
              (Vec3{7, 8, 9}));
    EXPECT_TRUE(log.contains("no UIConfig above 'Loose'"));
}

TEST_F(ScreenPoints, AClippingPanelPublishesItsRectangleInHalfCanvasUnits) {
    const Vec4 untouched{9, 9, 9, 9};
    engine::Shader::setGlobalVector("_MyClip", untouched);

    // Without clipping nothing is published.
    auto* plainGo = engine::GameObject::create("Plain", sceneRoot);
    plainGo->addComponent<gui::UIPanel>();
    auto* plain = plainGo->addComponent<ui::PanelClipUIEffect>();
    world.runFrames(2, 0.1);
    EXPECT_FALSE(plain->active());
    EXPECT_EQ(engine::Shader::getGlobalVector("_MyClip"), untouched);

    // A 200 x 100 clip at (10, 20) in the content canvas, which sits on the UI root's origin as
    // the camera's parent does.
    auto* clippedGo = engine::GameObject::create("Clipped", sceneRoot);
    clippedGo->transform().setLocalPosition({10, 20, 0});
    auto* panel = clippedGo->addComponent<gui::UIPanel>();
    panel->setClipping(gui::Clipping::SoftClip);
    panel->setBaseClipRegion({0, 0, 200, 100});
    auto* effect = clippedGo->addComponent<ui::PanelClipUIEffect>();
    world.runFrames(2, 0.1);
    ASSERT_TRUE(effect->active());
    EXPECT_EQ(effect->_PanelClipRegion, (Vec4{-100, -50, 100, 50}));
    const Vec4 published = engine::Shader::getGlobalVector("_MyClip");
    EXPECT_NEAR(published.x, -90.0 / 320, 1e-5);
    EXPECT_NEAR(published.y, -30.0 / 480, 1e-5);
    EXPECT_NEAR(published.z, 110.0 / 320, 1e-5);
    EXPECT_NEAR(published.w, 70.0 / 480, 1e-5);

    // A panel that does not draw UI publishes the corners it had.
    panel->setUsedForUI(false);
    clippedGo->transform().setLocalPosition({500, 500, 0});
    engine::Shader::setGlobalVector("_MyClip", untouched);
    world.step(0.1);
    EXPECT_EQ(engine::Shader::getGlobalVector("_MyClip"), published);
}

}  // namespace

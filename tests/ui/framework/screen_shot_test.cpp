// Screen capture and blurred popup backgrounds: the capture at the frame's end, the veil with
// effects off, and the popups hidden behind blurred popups and shown again when they close.
#include "framework_fixture.h"

#include "engine/preferences.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/framework/screen_shot.h"

using uitest::FrameworkTest;

namespace {

// Each test starts on a 64 x 96 screen with effects off, two plain and two blurred popup templates
// registered, and one scene panel at the bottom of the manager's list.
class ScreenShotTest : public FrameworkTest {
public:
    ScreenShotTest() {
        // setShotable writes to the preferences, so they are cleared before and after each test;
        // otherwise a stored "screenshot" value would decide whether effects are on here.
        engine::Preferences::reset();
        // A small screen keeps the captures cheap.
        world.setScreenSize(64, 96);
        for (const char* p : {"panels/A", "panels/C"}) screen(p);
        for (const char* p : {"panels/BlurA", "panels/BlurB"}) blurred(p);
        // The scene panel every flow starts over.
        scene = engine::GameObject::create("Scene", sceneRoot);
        // Entry 0 of the panel list stands for the scene, so the first popup a test opens is entry
        // 1, where the tests look up its "texture".
        manager().panelDatas()[0]->mGo = scene;
    }
    ~ScreenShotTest() override { engine::Preferences::reset(); }

    // A popup whose child "Blur" is its blur image.
    static void blurred(const std::string& path) {
        // The object takes the last part of the path as its name, so "panels/BlurA" gives "BlurA".
        // "@Blur" binds the field to the child of that name, so the two must change together.
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"components",
                    {{{"type", "UIPanel"}}, {{"type", "JournalPanel"}, {"_blurImage", "@Blur"}}}},
                   {"children", {{{"name", "Blur"}, {"components", {{{"type", "UITexture"}}}}}}}});
    }
    static bool shown(engine::GameObject* go) { return go->activeSelf(); }

    engine::GameObject* scene = nullptr;
};

}  // namespace

// The canvas is 2:3. For 1536 x 2048 the width that fits is 2048 * 2 / 3 = 1365.33, which is
// 0.8889 of the capture, and half of the rest, 0.0556, is cut from each side. Screens narrower
// than 2:3 keep their full width, and a 0 x 0 size gives the full rectangle.
TEST(ScreenShotUv, CaptureIsCutToTheCanvasShape) {
    struct Case {
        int width, height;
        float x, w;
    };
    for (const Case& c : {Case{1080, 1920, 0, 1}, Case{1536, 2048, 0.0556f, 0.8889f},
                          Case{640, 960, 0, 1}, Case{0, 0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Rect uv = ui::ScreenShot::canvasUv(c.width, c.height);
        EXPECT_NEAR(uv.x, c.x, 1e-4);
        EXPECT_NEAR(uv.width, c.w, 1e-4);
        EXPECT_EQ(uv.y, 0);
        EXPECT_EQ(uv.height, 1);
    }
}

TEST_F(ScreenShotTest, EffectsOffGiveTheVeilAtOnceAndOnCapturesAtTheFrameEnd) {
    EXPECT_FALSE(ui::ScreenShot::Shotable());
    std::shared_ptr<engine::Texture2D> got;
    engine::Rect uv;
    // With effects off the callback runs inside Shot, so the result can be checked without
    // stepping a frame.
    ui::ScreenShot::Shot([&](std::shared_ptr<engine::Texture2D> t, engine::Rect r) { got = t; uv = r; },
                         true, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 128);
    EXPECT_EQ(got->height(), 128);
    EXPECT_NEAR(got->getPixel(64, 64).a, 0.7f, 0.01f);
    EXPECT_EQ(got->getPixel(0, 127).r, 0);
    EXPECT_EQ(uv, (engine::Rect{0, 0, 1, 1}));

    ui::ScreenShot::setShotable(true);
    EXPECT_TRUE(ui::ScreenShot::Shotable());
    EXPECT_EQ(engine::Preferences::getInt("screenshot"), 1);
    got = nullptr;
    ui::ScreenShot::Shot([&](std::shared_ptr<engine::Texture2D> t, engine::Rect r) { got = t; uv = r; });
    EXPECT_FALSE(got);
    EXPECT_TRUE(engine::GameObject::find("screen shot"));
    // The capture is delivered only while this frame runs. Until then an object named "screen
    // shot" stands in the world, and it is gone one frame later.
    frame();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 64);
    EXPECT_EQ(got->height(), 96);
    EXPECT_EQ(got->name(), "screen shot");
    EXPECT_FALSE(got->isReadable());
    frame();
    EXPECT_FALSE(engine::GameObject::find("screen shot"));
}

TEST_F(ScreenShotTest, BlurredPopupsHideWhatLiesBelowUntilTheyClose) {
    ui::ScreenShot::setShotable(true);
    engine::GameObject* a = manager().ShowPopup("panels/BlurA");
    EXPECT_FALSE(shown(a));  // out of its own capture
    frame();
    EXPECT_TRUE(shown(a));
    EXPECT_FALSE(shown(scene));
    auto* image = a->getComponent<ui::PanelBase>()->_blurImage.get();
    ASSERT_TRUE(image->material());
    // The blur step is three pixels of the 64-wide capture, 3 / 64, so it depends on the capture's
    // width and not on the 640 units of the image.
    EXPECT_NEAR(image->material()->getFloat("_OffsetX"), 3.0f / 64, 1e-6);
    EXPECT_EQ(image->width(), 640);
    EXPECT_EQ(manager().panelDatas()[1]->GetExternParam<std::shared_ptr<engine::Texture2D>>("texture")->width(), 64);

    // A normal popup C over A, then a blurred B: B hides C and A (the scene stays hidden for A).
    engine::GameObject* c = manager().ShowPopup("panels/C");
    engine::GameObject* b = manager().ShowPopup("panels/BlurB");
    frame();
    EXPECT_FALSE(shown(a));
    EXPECT_FALSE(shown(c));
    EXPECT_TRUE(shown(b));
    manager().ClosePopup(b);
    // Closing B gives back just what B hid. The scene was hidden by A, which is still open, so it
    // has to stay hidden.
    EXPECT_TRUE(shown(a));
    EXPECT_TRUE(shown(c));
    EXPECT_FALSE(shown(scene));
    manager().ClosePopup(c);
    // The capture is fetched before the close, while A's entry is still in the list; the shared
    // pointer then lets the test watch the texture's end.
    auto capture = manager().panelDatas()[1]->GetExternParam<std::shared_ptr<engine::Texture2D>>("texture");
    manager().ClosePopup(a);
    EXPECT_TRUE(shown(scene));
    // Its capture is destroyed a second after the close.
    frames(5);
    // Five frames fall short of that second, eleven in all go past it.
    EXPECT_FALSE(capture->isDestroyed());
    frames(6);
    EXPECT_TRUE(capture->isDestroyed());
}

// A hides the scene and B hides A. When A closes first, the scene may not appear under B, yet it
// must not be forgotten either: closing B has to bring it back.
TEST_F(ScreenShotTest, ClosingTheLowerBlurredPopupFirstShowsTheSceneWhenTheUpperCloses) {
    ui::ScreenShot::setShotable(true);
    engine::GameObject* a = manager().ShowPopup("panels/BlurA");
    frame();
    engine::GameObject* b = manager().ShowPopup("panels/BlurB");
    frame();
    EXPECT_FALSE(shown(a));
    manager().ClosePopup(a);
    EXPECT_FALSE(shown(scene));
    manager().ClosePopup(b);
    EXPECT_TRUE(shown(scene));
}

TEST_F(ScreenShotTest, TheCaptureGoesBackToThePopupThatAskedForIt) {
    ui::ScreenShot::setShotable(true);
    // The capture arrives when the other popup is already the current one, so it must be matched
    // to the popup that asked and not to the topmost one.
    engine::GameObject* blurredPopup = manager().ShowPopup("panels/BlurA");
    // Another popup opens in the same frame, before the capture arrives.
    engine::GameObject* other = manager().ShowPopup("panels/A");
    frame();
    EXPECT_TRUE(shown(blurredPopup));
    EXPECT_TRUE(shown(other));
    EXPECT_EQ(manager().currentPopup(), other);
    ASSERT_TRUE(blurredPopup->getComponent<ui::PanelBase>()->_blurImage->material());
}

TEST_F(ScreenShotTest, WithEffectsOffNothingIsHiddenBehindTheVeil) {
    engine::GameObject* a = manager().ShowPopup("panels/BlurA");
    EXPECT_TRUE(shown(a));  // the veil arrives at once
    EXPECT_TRUE(shown(scene));
    // A width of 128 tells the veil from a real capture, which would be 64 wide here.
    EXPECT_EQ(manager().panelDatas()[1]->GetExternParam<std::shared_ptr<engine::Texture2D>>("texture")->width(), 128);
    manager().ClosePopup(a);
    EXPECT_TRUE(shown(scene));
}

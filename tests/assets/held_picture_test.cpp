// The held picture: a downloaded picture shown in a texture widget and held until replaced or
// released; one that arrives after the release, or for a widget already gone, is given back at
// once; a missing picture leaves the widget as it is.
#include "assets/textures/held_picture.h"

#include <gtest/gtest.h>

#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/world.h"
#include "folder_paths.h"
#include "gui/texture_widget.h"

using assets::HeldPicture;
using assets::TextureLoader;

namespace {

// Puts two pictures of 4 by 2 pixels on disk and one widget in the world. The services are reset
// in the destructor body, while the world and the folder still exist.
class HeldPictureTest : public ::testing::Test {
protected:
    HeldPictureTest() {
        engine::Log::setConsoleOutput(false);
        for (const char* name : {"pictures/first", "pictures/second"})
            folder.write(name, engine::Texture2D(4, 2).encodeToPNG());
        widget = engine::GameObject::create("Picture")->addComponent<gui::UITexture>();
    }
    ~HeldPictureTest() override { engine::resetAllServices(); }
    // Loads finish only while frames run, so a test calls this before it looks at the widget;
    // without the call a request is still pending.
    void frames(int n = 3) { world.runFrames(n, 0.02); }

    assetstest::ResourceFolder folder;
    engine::World world;
    gui::UITexture* widget = nullptr;
};

TEST_F(HeldPictureTest, ShowsTheLoadedPictureHoldsItAndGivesItBackWhenReplacedOrReleased) {
    HeldPicture picture;
    // The cut is given as x, y, width and height in uv units and reaches the widget's uvRect
    // unchanged.
    const float cut[] = {0.f, 0.5f, 1.f, 0.5f};
    // The last argument makes the widget take the picture's own size, hence the width of 4 checked
    // below.
    picture.load("pictures/first", widget, cut, true);
    frames();
    ASSERT_NE(picture.shown(), nullptr);
    EXPECT_EQ(widget->mainTexture(), picture.shown());
    EXPECT_EQ(widget->uvRect(), (engine::Rect{0.f, 0.5f, 1.f, 0.5f}));
    EXPECT_EQ(widget->width(), 4);
    EXPECT_EQ(TextureLoader::refCount("pictures/first"), 1);

    picture.load("pictures/second", widget);
    frames();
    EXPECT_EQ(widget->mainTexture(), picture.shown());
    EXPECT_EQ(TextureLoader::refCount("pictures/second"), 1);
    // Zero or below passes, so the check asks only that the picture is no longer held.
    EXPECT_LE(TextureLoader::refCount("pictures/first"), 0) << "the replaced picture is given back";

    picture.release();
    EXPECT_EQ(picture.shown(), nullptr);
    EXPECT_LE(TextureLoader::refCount("pictures/second"), 0);
}

// No frame runs between the requests and their cancellation, so both pictures arrive when nobody
// wants them. Each must then be given back at once, or its reference would stay with the loader.
TEST_F(HeldPictureTest, APictureArrivingAfterTheReleaseOrTheWidgetIsGivenBackAtOnce) {
    HeldPicture released, orphaned;
    released.load("pictures/first", widget);
    released.release();
    auto* other = engine::GameObject::create("Other")->addComponent<gui::UITexture>();
    orphaned.load("pictures/second", other);
    // Destroys the widget immediately and not at the end of a frame, so it is certainly gone when
    // the load finishes.
    engine::destroyNow(other->gameObject());
    frames();
    EXPECT_EQ(released.shown(), nullptr);
    EXPECT_EQ(orphaned.shown(), nullptr);
    // This widget still exists, so only the release can have kept the picture from being shown in
    // it.
    EXPECT_EQ(widget->mainTexture(), nullptr);
    EXPECT_LE(TextureLoader::refCount("pictures/first"), 0);
    EXPECT_LE(TextureLoader::refCount("pictures/second"), 0);
}

TEST_F(HeldPictureTest, AMissingPictureOrAnEmptyPathLeavesTheWidgetAsItIs) {
    HeldPicture picture;
    picture.load("pictures/first", widget);
    frames();
    // Remembered for comparison: the picture must be the same object afterwards, not merely some
    // picture.
    const auto first = picture.shown();
    ASSERT_NE(first, nullptr);
    // Three requests that must change nothing: a file that does not exist, an empty path, and a
    // real picture without a widget to show it.
    picture.load("pictures/none", widget);
    picture.load("", widget);
    picture.load("pictures/second", nullptr);
    frames();
    EXPECT_EQ(picture.shown(), first);
    EXPECT_EQ(widget->mainTexture(), first);
}

}  // namespace

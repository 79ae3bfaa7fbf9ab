// Background switchers: the first picture shown, later ones cross-faded with the old picture
// drawn above, each fade removing only its own old picture, and failed loads retried.
#include "assets/textures/background_switchers.h"
#include "engine/services.h"

#include "assets/mesh/image_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "folder_paths.h"
#include "gui/ui_root.h"
#include "gui/texture_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using assets::BackGround2DSwitcher;
using assets::BackgroundSwitcher;
using assets::Image3D;

namespace {

// Stands in for a real fade and ends nothing by itself. It keeps each finished callback, so a test
// decides when and in what order the fades end. The three vectors get one entry per fadeOut call,
// so the same index in each of them describes the same fade.
class RecordingFade : public assets::IImageFade3D {
public:
    void fadeOut(Image3D& image, float duration, std::function<void()> finished) override {
        faded.emplace_back(&image);
        durations.push_back(duration);
        finishes.push_back(std::move(finished));
    }
    // Held as Ref and not as plain pointers, because an entry must turn false once its quad has
    // been destroyed; the test reads the entries after running the callbacks.
    std::vector<engine::Ref<Image3D>> faded;
    std::vector<float> durations;
    std::vector<std::function<void()>> finishes;
};

template <typename T>
std::vector<T*> live() {
    return engine::findObjectsOfType<T>();
}

// Gives each test a world, three pictures on disk and a parent object for the background. The
// destructor body runs before the members are destroyed, so the services are reset while the
// world, the log capture and the folder still exist.
class BackgroundSwitcherTest : public ::testing::Test {
protected:
    BackgroundSwitcherTest() {
        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        assets::registerMeshComponents();  // the quads are copied by their registered type
        const auto png = engine::Texture2D(4, 4).encodeToPNG();
        for (const char* name : {"bg/a", "bg/b", "bg/c"}) folder.write(name, png);
        // Kept so that a test can write a further picture later, after a first load of it has
        // failed.
        png_ = png;
        parent = engine::GameObject::create("screen");
    }
    ~BackgroundSwitcherTest() override {
        engine::resetAllServices();
    }
    // setImage only starts a load, and the result arrives while frames run. Call this after
    // setImage and before reading the material, the texture or the current image.
    void load() { world.runFrames(4); }
    assetstest::ResourceFolder folder;
    engine::World world;
    engine::LogCapture log;
    std::vector<uint8_t> png_;
    engine::GameObject* parent = nullptr;
};

TEST_F(BackgroundSwitcherTest, QuadsCrossFadeWithTheOldOnTopAndEachFadeRemovesOnlyItsOwnPicture) {
    // The test keeps its own shared pointer, since it reads the recorded fades and calls their
    // callbacks after handing the object to the switcher.
    auto fade = std::make_shared<RecordingFade>();
    BackgroundSwitcher::installFade(fade);
    auto* quad = engine::GameObject::create("bg", parent)->addComponent<Image3D>();
    quad->transform().setLocalPosition({0, 0, 5});
    auto* switcher = parent->addComponent<BackgroundSwitcher>();
    switcher->image = quad;

    switcher->setImage("bg/a");
    load();
    ASSERT_TRUE(quad->material());
    EXPECT_EQ(quad->material()->renderQueue(), 3000);
    EXPECT_EQ(quad->material()->mainTexture()->name(), "a");
    // The first picture replaces nothing, so no fade may be requested for it.
    EXPECT_TRUE(fade->finishes.empty());

    switcher->setImage("bg/b");
    load();
    // Neither recorded callback has run yet, so this third picture arrives with "a" still on show
    // and must start a second fade of its own.
    switcher->setImage("bg/c");  // while the first fade runs
    load();
    ASSERT_EQ(fade->finishes.size(), 2u);
    EXPECT_FLOAT_EQ(fade->durations[0], 1);
    std::vector<Image3D*> quads = live<Image3D>();
    // One quad each for "a", "b" and "c": nothing is removed until its callback runs. The copies
    // must also keep the name, parent and local position of the first quad, which the loop checks.
    ASSERT_EQ(quads.size(), 3u);
    for (Image3D* q : quads) {
        EXPECT_EQ(q->gameObject()->name(), "bg");
        EXPECT_EQ(q->transform().parent(), &parent->transform());
        EXPECT_EQ(q->transform().localPosition(), (engine::Vec3{0, 0, 5}));
    }
    // Read again after loading, because the switcher moves its image on to the newest quad while
    // the local quad still points at the first one.
    Image3D* newest = switcher->image.get();
    // Transparent objects with a lower queue are drawn earlier, so 2999 puts the new picture
    // beneath the old ones at 3000.
    EXPECT_EQ(newest->material()->renderQueue(), 2999);
    EXPECT_EQ(fade->faded[0].get(), quad);
    EXPECT_EQ(quad->material()->renderQueue(), 3000);
    EXPECT_EQ(switcher->ownedCount(), 3u);

    fade->finishes[1]();  // the second fade ends first: only the "b" quad goes
    world.runFrames(1);
    EXPECT_TRUE(fade->faded[0]);
    EXPECT_FALSE(fade->faded[1]);
    // The newest quad rises from 2999 to 3000 when the fade it started ends, even though the fade
    // of "a" is still open.
    EXPECT_EQ(newest->material()->renderQueue(), 3000);
    fade->finishes[0]();
    world.runFrames(1);
    EXPECT_FALSE(fade->faded[0]);
    ASSERT_EQ(live<Image3D>().size(), 1u);
    EXPECT_EQ(newest->material()->mainTexture()->name(), "c");
    // The count fell from 3 to 1 along with the quads, so each removed quad also gave back its
    // texture; the next check confirms this for "bg/a" at the loader.
    EXPECT_EQ(switcher->ownedCount(), 1u);
    EXPECT_EQ(assets::TextureLoader::refCount("bg/a"), 0);
}

// No fade is installed here, so there is no callback to wait for: after loading "b" and one more
// frame, a single quad is left, already at the normal queue of 3000 and owning one texture.
TEST_F(BackgroundSwitcherTest, WithoutAnInstalledFadeTheOldPictureGoesAtOnce) {
    auto* quad = engine::GameObject::create("bg", parent)->addComponent<Image3D>();
    auto* switcher = parent->addComponent<BackgroundSwitcher>();
    switcher->image = quad;
    switcher->setImage("bg/a");
    load();
    switcher->setImage("bg/b");
    load();
    world.runFrames(1);
    ASSERT_EQ(live<Image3D>().size(), 1u);
    EXPECT_EQ(switcher->image->material()->renderQueue(), 3000);
    EXPECT_EQ(switcher->ownedCount(), 1u);
}

TEST_F(BackgroundSwitcherTest, TheSamePathLoadsOnceButAFailedPathIsAskedAgain) {
    auto* quad = engine::GameObject::create("bg", parent)->addComponent<Image3D>();
    auto* switcher = parent->addComponent<BackgroundSwitcher>();
    switcher->image = quad;
    switcher->setImage("bg/late");
    load();
    // No file exists for "bg/late" yet, so the load fails and the quad is left without a material.
    EXPECT_FALSE(quad->material());
    folder.write("bg/late", png_);
    assets::TextureLoader::ClearUselessCache();
    switcher->setImage("bg/late");  // retried, since the first load failed
    load();
    ASSERT_TRUE(quad->material());
    // Two requests were made but only one texture is owned: the failed one must not be counted.
    EXPECT_EQ(switcher->ownedCount(), 1u);
    switcher->setImage("bg/late");  // shown: nothing loads
    // An empty path must not clear the background. Together with the repeated path above, it
    // leaves one owned texture and one quad.
    switcher->setImage("");
    load();
    EXPECT_EQ(switcher->ownedCount(), 1u);
    EXPECT_EQ(live<Image3D>().size(), 1u);
}

TEST_F(BackgroundSwitcherTest, WidgetsFadeInAndOutWithTheOldOneAboveUntilItsFadeEnds) {
    auto* widget = engine::GameObject::create("bg", parent)->addComponent<gui::UITexture>();
    auto* switcher = parent->addComponent<BackGround2DSwitcher>();
    switcher->image = widget;
    switcher->baseDepth = 4;
    switcher->setImage("bg/a");
    load();
    EXPECT_EQ(widget->mainTexture()->name(), "a");
    // The frames run by load() cover only part of the fade, so the alpha has not yet reached 1.
    EXPECT_LT(widget->alpha(), 1);  // fading in
    // Advances 0.7 seconds in steps of 0.05, which is enough for the fade to finish.
    world.advance(0.7, 0.05);
    EXPECT_FLOAT_EQ(widget->alpha(), 1);

    switcher->setImage("bg/b");
    load();
    gui::UITexture* current = switcher->image.get();
    ASSERT_NE(current, widget);
    // With a base depth of 4, the old widget moves up to 4 + 1 = 5 and the new one takes 4, so the
    // old picture covers the new one while it fades.
    EXPECT_EQ(widget->depth(), 5);
    EXPECT_EQ(current->depth(), 4);
    EXPECT_EQ(current->mainTexture()->name(), "b");
    world.advance(0.7, 0.05);
    // The first widget is gone from here on, so only current may be used and the old pointer must
    // not be read.
    EXPECT_EQ(live<gui::UITexture>().size(), 1u);
    EXPECT_EQ(current->depth(), 4);
    EXPECT_FLOAT_EQ(current->alpha(), 1);
    EXPECT_EQ(switcher->ownedCount(), 1u);
}

}  // namespace

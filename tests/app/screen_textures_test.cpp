// The login screens' textures: a loaded texture shown (at its own size when asked) and released
// with the set, and one that arrives after the set went released unseen.
#include <gtest/gtest.h>

#include "../assets/folder_paths.h"
#include "app/login/screen_textures.h"
#include "app_fixture.h"
#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"

namespace apptest {
namespace {

class ScreenTexturesTest : public AppTest {
protected:
    ScreenTexturesTest() {
        // Resource names of pictures resolve with their dots turned into underscores.
        folder.write("textures/corner_png", engine::Texture2D(40, 30).encodeToPNG());
        widget = engine::GameObject::create("Corner")->addComponent<gui::UITexture>();
        widget->setDimensions(200, 200);
    }
    ~ScreenTexturesTest() override { assets::TextureLoader::resetForTests(); }
    bool loadedWithin(const std::function<bool()>& pred) {
        for (int i = 0; i < 200 && !pred(); ++i) world.step(0.02);
        return pred();
    }

    assetstest::ResourceFolder folder;
    gui::UITexture* widget = nullptr;
};

TEST_F(ScreenTexturesTest, ALoadedTextureIsShownAtItsSizeAndReleasedWithTheSet) {
    app::ScreenTextures textures;
    textures.load("textures/corner.png", widget, true);
    ASSERT_TRUE(loadedWithin([&] { return textures.held() == 1; }));
    ASSERT_TRUE(widget->mainTexture());
    EXPECT_EQ(widget->width(), 40);
    EXPECT_EQ(widget->height(), 30);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/corner.png"), 1);
    textures.releaseAll();
    EXPECT_LE(assets::TextureLoader::refCount("textures/corner.png"), 0);

    // After the release a late arrival is not shown.
    engine::GameObject* other = engine::GameObject::create("Other");
    auto* late = other->addComponent<gui::UITexture>();
    textures.load("textures/corner.png", late);
    world.runFrames(20, 0.02);
    EXPECT_FALSE(late->mainTexture());
    EXPECT_LE(assets::TextureLoader::refCount("textures/corner.png"), 0);
}

TEST_F(ScreenTexturesTest, ATextureArrivingAfterTheScreenWentIsReleasedUnseen) {
    {
        app::ScreenTextures textures;
        textures.load("textures/corner.png", widget);
    }
    world.runFrames(20, 0.02);
    EXPECT_FALSE(widget->mainTexture());
    EXPECT_EQ(widget->width(), 200);
    EXPECT_LE(assets::TextureLoader::refCount("textures/corner.png"), 0);
}

}  // namespace
}  // namespace apptest

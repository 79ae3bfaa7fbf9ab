#include "engine/services.h"
#include "ui/widgets/ui_texture_specify.h"

#include "assets/textures/texture_loader.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "gui/texture_widget.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_texture_animation.h"

#include "../../assets/folder_paths.h"
#include "widget_fixture.h"

namespace {

using assets::TextureLoader;

class TextureSpecify : public widgettest::WidgetTest {
protected:
    TextureSpecify() {
        writePicture("ui/bg/main", 3, 2);
        writePicture("ui/bg/other", 3, 2);
        writePicture("square", 64, 64);
        writePicture("tall", 16, 64);
    }
    ~TextureSpecify() override {
        engine::resetAllServices();
    }
    void writePicture(const std::string& name, int w, int h) {
        folder.write(name, engine::Texture2D(w, h).encodeToPNG());
    }
    // A texture widget with its loader on an inactive object, so that the fields can be set
    // before the first enabling.
    ui::UITextureSpecify* makeSpecify(const std::string& image,
                                      engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::create("Pic", parent);
        go->setActive(false);
        go->addComponent<gui::UITexture>();
        auto* s = go->addComponent<ui::UITextureSpecify>();
        s->image = image;
        s->onFinish = [this](ui::UITextureSpecify&) { ++finished; };
        return s;
    }
    static gui::UITexture* widget(ui::UITextureSpecify* s) {
        return s->getComponent<gui::UITexture>();
    }
    void frames() { world.runFrames(3, 0.02); }

    assetstest::ResourceFolder folder;
    int finished = 0;
};

TEST_F(TextureSpecify, SharedPictureIsCountedPerHolderAndGivenBackOnceEach) {
    auto* a = makeSpecify("ui\\bg\\main");
    a->gameObject()->setActive(true);
    EXPECT_EQ(a->image, "ui/bg/main");
    EXPECT_TRUE(a->loading());
    frames();
    ASSERT_TRUE(a->loaded());
    EXPECT_FALSE(a->loading());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(widget(a)->mainTexture(), a->getTex());
    EXPECT_EQ(TextureLoader::refCount("ui/bg/main"), 1);

    // A cached name on an idle loader is answered inside the call.
    auto* b = makeSpecify("");
    b->gameObject()->setActive(true);
    EXPECT_EQ(finished, 2);  // first enabling with nothing to load
    b->gameObject()->setActive(false);
    b->gameObject()->setActive(true);
    EXPECT_EQ(finished, 2);  // not on later enablings
    b->loadImage("ui/bg/main");
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(b->getTex(), a->getTex());
    EXPECT_EQ(TextureLoader::refCount("ui/bg/main"), 2);

    // Replacing: the old picture stays shown until the new one arrives, then goes back.
    const std::shared_ptr<engine::Texture2D> shared = a->getTex();
    a->loadImage("ui/bg/other");
    EXPECT_EQ(widget(a)->mainTexture(), shared);
    frames();
    EXPECT_NE(a->getTex(), shared);
    EXPECT_EQ(TextureLoader::refCount("ui/bg/main"), 1);
    EXPECT_EQ(TextureLoader::refCount("ui/bg/other"), 1);

    // Disabling gives back (the widget keeps showing it); destroying gives back the rest.
    a->gameObject()->setActive(false);
    EXPECT_EQ(TextureLoader::refCount("ui/bg/other"), 0);
    EXPECT_FALSE(a->loaded());
    EXPECT_TRUE(widget(a)->mainTexture());
    engine::destroyNow(b->gameObject());
    EXPECT_EQ(TextureLoader::refCount("ui/bg/main"), 0);
    EXPECT_FALSE(shared->isDestroyed());  // released, not destroyed: the cache decides
}

TEST_F(TextureSpecify, HeightFixFitsTheScreenHeightAndShowsTheMiddle) {
    world.setScreenSize(720, 1280);  // 9:16: 640 x 1137.78 units
    engine::GameObject* root = make("Root");
    root->addComponent<ui::UIConfig>();
    struct Case {
        const char* name;
        float x, width;
    };
    for (const Case& c : {Case{"square", 0.2188f, 0.5624f}, Case{"tall", 0, 1}}) {
        auto* s = makeSpecify(c.name, root);
        s->heightFix = true;
        s->gameObject()->setActive(true);
        frames();
        gui::UITexture* w = widget(s);
        EXPECT_EQ(w->width(), 640) << c.name;
        EXPECT_EQ(w->height(), 1138) << c.name;
        EXPECT_NEAR(w->uvRect().x, c.x, 1e-4) << c.name;
        EXPECT_NEAR(w->uvRect().width, c.width, 1e-4) << c.name;
        EXPECT_EQ(w->uvRect().y, 0) << c.name;
        EXPECT_EQ(w->uvRect().height, 1) << c.name;
    }
}

TEST_F(TextureSpecify, SaturationShaderStaysButLaterSettingsAreRefused) {
    auto* s = makeSpecify("");
    s->gameObject()->setActive(true);
    s->loadImage("ui/bg/main", false, true);
    frames();
    EXPECT_EQ(widget(s)->shader(), engine::Shader::find(ui::UITextureSpecify::kSaturationShader));
    s->SetSaturation(0.25f);
    EXPECT_FLOAT_EQ(widget(s)->saturation(), 0.25f);
    s->loadImage("ui/bg/other");
    frames();
    EXPECT_EQ(widget(s)->shader(), engine::Shader::find(ui::UITextureSpecify::kSaturationShader));
    s->SetSaturation(0.75f);
    EXPECT_FLOAT_EQ(widget(s)->saturation(), 0.25f);
    EXPECT_TRUE(log.contains("Texture saturation off"));
}

TEST_F(TextureSpecify, LateFailedAndMissingLoads) {
    // Destroyed while loading: the late answer goes straight back and calls nothing.
    auto* gone = makeSpecify("ui/bg/main");
    gone->gameObject()->setActive(true);
    engine::destroyNow(gone->gameObject());
    frames();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(TextureLoader::refCount("ui/bg/main"), 0);

    // A failed load ends the loading state and still finishes.
    auto* failed = makeSpecify("no/such/picture");
    failed->gameObject()->setActive(true);
    frames();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(failed->loading());
    EXPECT_FALSE(failed->loaded());

    // A background id without a record (here: without the table) loads and calls nothing.
    auto* byId = makeSpecify("1203");
    byId->IsSaturation = true;
    byId->gameObject()->setActive(true);
    EXPECT_FALSE(byId->loading());
    EXPECT_EQ(finished, 1);

    // Kept over a disable when asked to, and not loaded again on the next enabling.
    auto* kept = makeSpecify("ui/bg/other");
    kept->clearOnDisable = false;
    kept->gameObject()->setActive(true);
    frames();
    kept->gameObject()->setActive(false);
    kept->gameObject()->setActive(true);
    EXPECT_TRUE(kept->loaded());
    EXPECT_FALSE(kept->loading());
    EXPECT_EQ(TextureLoader::refCount("ui/bg/other"), 1);
}

TEST_F(TextureSpecify, FrameAnimationMirrorsLoaderFramesWhenTheirLoadFinishes) {
    auto* go = make("Frames");
    auto* anim = go->addComponent<ui::TextureFrameAnimation>();
    auto* loaded = makeSpecify("", go);
    loaded->gameObject()->setActive(true);
    auto* plain = engine::GameObject::create("Plain", go)->addComponent<gui::UITexture>();
    anim->mTextures.emplace_back(widget(loaded));
    anim->mTextures.emplace_back(plain);
    anim->SetMirror(true);
    EXPECT_EQ(widget(loaded)->uvRect(), engine::Rect(0, 0, 1, 1));  // nothing before the load
    EXPECT_EQ(plain->uvRect(), engine::Rect(0, 0, -1, 1));          // a plain frame at once
    loaded->loadImage("ui/bg/main");
    frames();
    EXPECT_EQ(widget(loaded)->uvRect(), engine::Rect(1, 0, -1, 1));
}

TEST_F(TextureSpecify, InitMeshMaterialGivesTheRendererItsMaterial) {
    auto material =
        std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
    engine::GameObject* go = make("Mesh");
    go->setActive(false);
    auto* renderer = go->addComponent<engine::MeshRenderer>();
    go->addComponent<ui::InitMeshMaterial>()->_material = material;
    go->setActive(true);
    world.step(0.02);
    EXPECT_EQ(renderer->sharedMaterials(),
              std::vector<std::shared_ptr<engine::Material>>{material});
    // Without a renderer nothing happens.
    make("Bare")->addComponent<ui::InitMeshMaterial>()->_material = material;
    world.step(0.02);
}

}  // namespace

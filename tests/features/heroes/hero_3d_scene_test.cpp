// The hero 3D scene: one live instance, the camera clip between its poses, pictures scaling in
// and sliding out with their looks, lent pictures given back, and the effect answers.
#include "engine/services.h"
#include "features/heroes/hero_3d_scene.h"

#include <gtest/gtest.h>

#include "assets/mesh/image_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "script/ui_tweens.h"

namespace {

using features::heroes::Hero3DScene;

// Builds a fresh world with one scene for each test and runs a single frame before the test body,
// so whatever the scene sets up on its first frame is ready. The members matter in their order:
// log is declared before world, so it is destroyed after it and can still take messages while the
// world goes down.
class Hero3DSceneTest : public ::testing::Test {
protected:
    // Component and template registration comes before makeScene() and the first frame, so the
    // names are known when the objects and effects that use them are made.
    Hero3DSceneTest() {
        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        script::registerScriptComponents();
        engine::Templates::registerTemplate("effects/a", nlohmann::json{{"name", "EffectA"}});
        engine::Templates::registerTemplate("effects/b", nlohmann::json{{"name", "EffectB"}});
        scene = makeScene();
        world.runFrames(1, kFrame);
    }
    ~Hero3DSceneTest() override {
        engine::resetAllServices();
    }

    // Camera at the origin, the hero 10 units in front of it, a 0.5 s camera clip.
    Hero3DScene* makeScene() {
        // The tree is Hero3D with two branches, CameraRig/Camera and HeroRoot/Image. The clip sits
        // on the rig, so it can move the camera without touching the hero.
        engine::GameObject* root = engine::GameObject::create("Hero3D");
        engine::GameObject* rig = engine::GameObject::create("CameraRig", root);
        auto* animation = rig->addComponent<engine::Animation>();
        animation->addClip(std::make_shared<engine::AnimationClip>("focus", 0.5), "focus");
        engine::GameObject* cam = engine::GameObject::create("Camera", rig);
        auto* camera = cam->addComponent<engine::Camera>();
        camera->setOrthographic(false);
        camera->setFieldOfView(60);
        engine::GameObject* hero = engine::GameObject::create("HeroRoot", root);
        hero->transform().setLocalPosition({0, 0, 10});
        engine::GameObject* quad = engine::GameObject::create("Image", hero);
        auto* img = quad->addComponent<assets::Image3D>();
        // The scene component is added before its references are filled in, so they are still
        // unset while addComponent runs. They are in place by the first frame, which the
        // constructor runs afterwards.
        auto* s = root->addComponent<Hero3DScene>();
        s->camera3D = camera;
        s->animationCamera = animation;
        s->animationCameraName = "focus";
        s->heroRoot = &hero->transform();
        s->image = img;
        return s;
    }
    static std::shared_ptr<engine::Texture2D> picture() {
        return std::make_shared<engine::Texture2D>(4, 4);
    }
    // Null until SetFocus has been called, because the fixture itself adds no tween to the camera
    // rig.
    script::TweenAnimation* cameraTween() {
        return scene->animationCamera->gameObject()->getComponent<script::TweenAnimation>();
    }
    // The cast cuts off the fraction, so one more frame is added to cover at least the time asked
    // for: run(0.2) steps 5 frames, 0.25 s.
    void run(double seconds) { world.runFrames(static_cast<int>(seconds / kFrame) + 1, kFrame); }

    static constexpr double kFrame = 0.05;
    engine::LogCapture log;
    engine::World world;
    Hero3DScene* scene = nullptr;
};

TEST_F(Hero3DSceneTest, OneSceneLivesAtATimeAndItsStartMeasuresTheHerosDepth) {
    EXPECT_EQ(Hero3DScene::Instance(), scene);
    EXPECT_FLOAT_EQ(scene->buffDistance(), 10);
    // The raw pointer is only wrapped in a Ref and never dereferenced: the second component is
    // already gone at this point, and the Ref reads false for a destroyed object.
    auto* second = engine::GameObject::create("Second")->addComponent<Hero3DScene>();
    EXPECT_FALSE(engine::Ref<Hero3DScene>(second));
    EXPECT_EQ(Hero3DScene::Instance(), scene);
    engine::destroyNow(scene->gameObject());
    EXPECT_EQ(Hero3DScene::Instance(), nullptr);
}

TEST_F(Hero3DSceneTest, TheCameraClipRunsOncePerChangeOfFocus) {
    // The tween takes its length from the clip, 0.5 s, and plays in reverse towards focus. The
    // unfocusing call below plays forward.
    scene->SetFocus(true, true);
    ASSERT_NE(cameraTween(), nullptr);
    EXPECT_DOUBLE_EQ(cameraTween()->duration(), 0.5);
    EXPECT_TRUE(cameraTween()->reverse());
    // 0.6 s outlasts the 0.5 s clip, so the tween has ended and switched itself off. That makes a
    // wrongly restarted tween visible in the next check.
    run(0.6);
    EXPECT_FALSE(cameraTween()->enabled());
    scene->SetFocus(true, true);  // already focused
    EXPECT_FALSE(cameraTween()->enabled());
    scene->SetFocus(false, false);
    // Without animation the tween still runs, but for 0.001 s instead of the clip's length.
    EXPECT_NEAR(cameraTween()->duration(), 0.001, 1e-7);
    EXPECT_FALSE(cameraTween()->reverse());
    EXPECT_FALSE(scene->focus());
}

TEST_F(Hero3DSceneTest, AShownPictureScalesInToOnePixelOfA960HighScreenAtTheHerosDepth) {
    auto tex = picture();
    scene->ShowHero(tex);
    EXPECT_TRUE(scene->InspectArmHeroMoving());
    EXPECT_EQ(scene->image->texture(), tex);
    EXPECT_FLOAT_EQ(scene->heroRoot->localScale().x, 0);
    run(0.35);
    // At depth 10 a 60 degree view is 2 * 10 * tan(30) = 11.547 units high. Divided by 960 pixels
    // this gives 0.012028 units for one pixel. A change to the field of view or the hero's
    // position in makeScene() changes this number.
    EXPECT_NEAR(scene->heroRoot->localScale().x, 0.012028, 1e-6);
    EXPECT_FALSE(scene->InspectArmHeroMoving());
}

TEST_F(Hero3DSceneTest, HidingSlidesToTheSideAndClearsTheQuadWhenNothingFollows) {
    // Each pair holds the side passed to HideHero and the local x where the slide ends. The sign
    // of x is used again below to check the direction.
    const std::pair<const char*, float> sides[] = {{"left", -1000}, {"", 1000}};
    for (auto [side, x] : sides) {
        scene->ShowHero(picture());
        run(0.35);
        scene->HideHero(nullptr, side);
        EXPECT_TRUE(scene->InspectArmHeroMoving());
        auto* slide = scene->image->gameObject()->getComponent<gui::TweenPosition>();
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->to().x, x) << side;
        // Three frames are 0.15 s, which leaves the picture partway through its slide.
        world.runFrames(3, kFrame);
        // The product is positive only if the picture has moved and has the same sign as its
        // target, so one check serves both directions.
        EXPECT_GT(scene->image->transform().localPosition().x * x, 0) << side;
        run(0.2);
        EXPECT_FALSE(scene->InspectArmHeroMoving());
        EXPECT_EQ(scene->image->texture(), nullptr);
        // The quad must be back at 0 once the slide is over, or the next picture would appear off
        // to the side.
        EXPECT_EQ(scene->image->transform().localPosition().x, 0);
        // A cleared quad may have no mesh at all or one without vertices; either way nothing is
        // drawn.
        auto mesh = scene->image->ImageMesh() ? scene->image->ImageMesh()->sharedMesh() : nullptr;
        if (mesh) {
            EXPECT_EQ(mesh->vertexCount(), 0);
        }
    }
}

TEST_F(Hero3DSceneTest, AnEmptyPlaceAfterASlideIsASilhouetteAndAChangedOneIsGrey) {
    auto next = picture();
    scene->ShowHero(picture());
    // The slide starts while the shown picture is still scaling in. The next picture takes its
    // place when the slide is done, here within the 0.25 s that follow.
    scene->HideHero(next, "right", true);
    run(0.25);
    EXPECT_EQ(scene->image->texture(), next);
    EXPECT_FLOAT_EQ(scene->image->brighten(), 1);
    // The silhouette is full brighten with a dark tint of 90/255, about 0.353, and full alpha.
    EXPECT_NEAR(scene->image->color().r, 90.0f / 255, 1e-6);
    EXPECT_FLOAT_EQ(scene->image->color().a, 1);

    // The looks live on the image and not on the picture, so ShowHero has to reset brighten,
    // saturation and colour or the silhouette would stay on the new hero.
    scene->ShowHero(picture());
    EXPECT_FLOAT_EQ(scene->image->brighten(), 0);
    EXPECT_FLOAT_EQ(scene->image->saturation(), 1);
    EXPECT_EQ(scene->image->color(), engine::Color::white());

    // Grey uses saturation 0 and leaves brighten at 0, which sets it apart from the silhouette
    // above.
    scene->ChangeTex(picture(), true);
    EXPECT_FLOAT_EQ(scene->image->saturation(), 0);
    EXPECT_FLOAT_EQ(scene->image->brighten(), 0);
}

TEST_F(Hero3DSceneTest, APictureLentByTheLoaderIsGivenBackNotDestroyed) {
    assets::TextureLoader::resetForTests();
    // The test keeps its own shared_ptr, so the memory stays valid throughout. The Ref checks
    // therefore tell whether the engine object was destroyed, not whether the pointer was freed.
    auto lent = picture();
    scene->ShowHero(lent);
    scene->ShowHero(picture());
    // A picture another holder still shows stays usable.
    EXPECT_TRUE(engine::Ref<engine::Texture2D>(lent.get()));
    // The end of the scene is a second moment at which pictures are let go, and it must spare this
    // one as well.
    engine::destroyNow(scene->gameObject());
    EXPECT_TRUE(engine::Ref<engine::Texture2D>(lent.get()));
}

TEST_F(Hero3DSceneTest, EffectsGoUnderTheirContainerAndAnEmptyPathOnlyTakesTheEffectAway) {
    scene->SetEffect("effects/a");
    ASSERT_NE(scene->effectContainer(), nullptr);
    EXPECT_EQ(scene->effectContainer()->name(), "effect container");
    ASSERT_TRUE(scene->HeroEffect);
    EXPECT_EQ(scene->HeroEffect->transform().parent(), &scene->effectContainer()->transform());
    // Kept only to ask through a Ref whether the old effect was really destroyed, and not merely
    // dropped from HeroEffect.
    engine::GameObject* first = scene->HeroEffect.get();

    scene->SetEffect("");
    EXPECT_FALSE(scene->HeroEffect);
    EXPECT_FALSE(engine::Ref<engine::GameObject>(first));
    EXPECT_EQ(scene->effectRequests(), scene->effectAnswers());

    // Requests and answers stay matched: the next effect is shown.
    scene->SetEffect("effects/b");
    // The effect is there straight after SetEffect, with no frame run in between. Its name is the
    // template's own name, EffectB, with the clone suffix.
    ASSERT_TRUE(scene->HeroEffect);
    EXPECT_EQ(scene->HeroEffect->name(), "EffectB(Clone)");

    // A missing effect takes the container away.
    scene->SetEffect("effects/none");
    EXPECT_EQ(scene->effectContainer(), nullptr);
}

}  // namespace

/*
 * Keeps one live scene and swaps the picture on its quad, either directly through ChangeTex or
 * after a sideways slide through HideHero, whose end runs endSlideOut. When there is a next
 * picture, both ways lead to ShowHero, which uses up the look flags they set, hands back the old
 * texture and scales the new one in. ArmHeroMoving spans the slide and the scaling that follows.
 * Effects load asynchronously, so the callbacks hold a weak handle and check it before touching
 * the scene.
 */
#include "features/heroes/hero_3d_scene.h"

#include <cmath>
#include <numbers>

#include "assets/loading/res.h"
#include "assets/mesh/image_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/animation.h"
#include "engine/asset_bundle.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "script/ui_tweens.h"

namespace features::heroes {

namespace {

// The live scene; a weak handle, so it reads null once the scene is gone.
engine::Ref<Hero3DScene>& liveScene() {
    static engine::Ref<Hero3DScene> scene;
    return scene;
}

}  // namespace

Hero3DScene* Hero3DScene::Instance() {
    engine::Ref<Hero3DScene>& scene = liveScene();
    return scene ? scene.get() : nullptr;
}

// The first scene to wake stays the live one; a later one destroys itself without registering.
void Hero3DScene::awake() {
    if (Hero3DScene* live = Instance(); live && live != this) {
        engine::destroy(this);
        return;
    }
    liveScene() = engine::Ref<Hero3DScene>(this);
}

void Hero3DScene::start() {
    const bool focused = mFocus;
    // SetFocus ignores a state that is already set, so the flag is dropped first; otherwise a
    // scene that begins focused would never start its camera tween.
    SetFocus(false, false);
    // The depth of heroRoot in camera space. ShowHero multiplies by it, so while it is still 0 the
    // picture's target scale is 0 as well.
    if (heroRoot && camera3D)
        mBuffDistance = camera3D->transform().inverseTransformPoint(heroRoot->position()).z;
    SetFocus(focused, false);
}

void Hero3DScene::onDestroy() {
    // A duplicate turned away by awake must not unregister the live scene when it goes.
    if (Instance() == this) liveScene() = nullptr;
    releaseShownTexture();
    releaseEffectTemplate();
}

void Hero3DScene::SetFocus(bool focus, bool anim) {
    if (focus == mFocus) return;
    mFocus = focus;
    if (!animationCamera) return;
    auto clip = animationCamera->getClip(animationCameraName);
    // Without animation, or without the clip, one millisecond makes the camera practically jump to
    // its pose.
    const double duration = anim && clip ? clip->length() : 0.001;
    auto* tween = script::TweenAnimation::Begin(*animationCamera->gameObject(),
                                                static_cast<float>(duration), animationCameraName);
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::EaseOut);
    // One clip serves both directions: gaining focus plays it in reverse, losing focus plays it
    // forwards.
    tween->setReverse(focus);
}

void Hero3DScene::releaseShownTexture() {
    if (!image) return;
    // Only a Texture2D is handed back to the loader; a texture of another kind is just taken off
    // the quad.
    if (auto lent = std::dynamic_pointer_cast<engine::Texture2D>(image->texture()))
        assets::TextureLoader::Unload(lent);
    image->setTexture(nullptr);
}

// Removes the instance only. Its template stays in mEffect until releaseEffectTemplate runs or a
// different effect replaces it.
void Hero3DScene::destroyEffect() {
    if (HeroEffect) engine::destroy(HeroEffect.get());
    HeroEffect = nullptr;
}

void Hero3DScene::releaseEffectTemplate() {
    if (mEffect) assets::Res::Unload(mEffect);
    mEffect.reset();
}

void Hero3DScene::ShowHero(std::shared_ptr<engine::Texture> tex) {
    if (!heroRoot || !image) return;
    // Both flags serve one showing and are cleared here. ChangeTex sets the two together, which
    // gives the grey picture; HideHero sets only mHeroPosNull, which gives the dark one. With
    // neither set, the next showing restores the normal look.
    if (mHeroPosNull) {
        mHeroPosNull = false;
        if (mSoulNull) {
            mSoulNull = false;
            image->setSaturation(0);
        } else if (image->brighten() != 1) {
            image->setBrighten(1);
            image->setColor({color90to255, color90to255, color90to255, 1});
        }
    } else if (image->brighten() != 0 || image->saturation() != 1) {
        image->setSaturation(1);
        image->setBrighten(0);
        image->setColor(engine::Color::white());
    }
    releaseShownTexture();
    destroyEffect();
    ArmHeroMoving = true;
    mCurrentTex.reset();
    const float fov = camera3D ? camera3D->fieldOfView() : 60.0f;
    // fov * pi / 360 is half the view angle in radians, so the product is the view's extent at
    // that depth, divided by 960. For depth 10 and 60 degrees: 10 * 0.577 * 2 / 960, about 0.012.
    const float s = mBuffDistance * std::tan(fov * std::numbers::pi_v<float> / 360.0f) * 2.0f / 960.0f;
    heroRoot->setLocalScale({0, 0, 0});
    image->setTexture(std::move(tex));
    auto* tween = gui::TweenScale::Begin(*heroRoot->gameObject(), kShowSeconds, {s, s, s});
    if (!tween) return;
    engine::Ref<Hero3DScene> self(this);
    tween->onFinished.addOneShot([self] {
        if (self) self->ArmHeroMoving = false;
    });
}

void Hero3DScene::HideHero(std::shared_ptr<engine::Texture> tex, const std::string& leftOrRight,
                           bool HeroNull) {
    if (!heroRoot || !image) return;
    ArmHeroMoving = true;
    // Only noted here, since the picture sliding out keeps its look; the ShowHero call after the
    // slide applies it to the next one.
    mHeroPosNull = HeroNull;
    destroyEffect();
    const float x = leftOrRight == "left" ? -1000.0f : 1000.0f;
    auto* tween = gui::TweenPosition::Begin(*image->gameObject(), kSlideSeconds, {x, 0, 0});
    mCurrentTex = std::move(tex);
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::EaseInOut);
    engine::Ref<Hero3DScene> self(this);
    tween->onFinished.set([self] {
        if (self) self->endSlideOut();
    });
}

void Hero3DScene::endSlideOut() {
    // Taken into a local first, because ShowHero resets mCurrentTex. With a next picture
    // ArmHeroMoving stays true, and the end of its scale tween clears it.
    std::shared_ptr<engine::Texture> next = std::move(mCurrentTex);
    mCurrentTex.reset();
    if (!next && ArmHeroMoving) ArmHeroMoving = false;
    releaseShownTexture();
    if (next) {
        ShowHero(std::move(next));
    } else if (engine::MeshFilter* filter = image->ImageMesh()) {
        // With no picture to follow, the quad's mesh is emptied so that nothing is drawn once the
        // quad is back in the centre.
        if (auto mesh = filter->sharedMesh()) mesh->clear();
    }
    image->transform().setLocalPosition({0, 0, 0});
}

// Swaps without a slide. The effect's template is released too, so an effect for the new picture
// needs its own SetEffect call.
void Hero3DScene::ChangeTex(std::shared_ptr<engine::Texture> tex, bool HeroNull) {
    releaseShownTexture();
    destroyEffect();
    releaseEffectTemplate();
    mSoulNull = mHeroPosNull = HeroNull;
    ShowHero(std::move(tex));
}

void Hero3DScene::SetEffect(const std::string& path) {
    if (path.empty()) {
        // Nothing to load: the effect goes, and no answer is waited for.
        destroyEffect();
        return;
    }
    // Counts requests, as mTag2 counts answers. With two requests pending, the first answer makes
    // 1 against 2 and is ignored; the second makes 2 against 2 and is shown.
    ++mTag1;
    // The container is a sibling of heroRoot, not a child, so the scaling from zero in ShowHero
    // does not shrink the effect.
    if (!m_effectContainer && heroRoot) {
        engine::GameObject* container = engine::GameObject::create(
            "effect container", heroRoot->transform().parent() ? heroRoot->transform().parent()->gameObject() : nullptr);
        container->transform().setLocalPosition({0, 0, 0});
        container->transform().setLocalScale({1, 1, 1});
        container->transform().setLocalEulerAngles({0, 0, 0});
        m_effectContainer = engine::Ref<engine::GameObject>(container);
    }
    engine::Ref<Hero3DScene> self(this);
    assets::Res::LoadProtect<engine::TemplateAsset>(
        path, [self](std::shared_ptr<engine::TemplateAsset> effect) {
            if (!self) {
                if (effect) assets::Res::Unload(effect);
                return;
            }
            Hero3DScene& scene = *self;
            ++scene.mTag2;
            if (scene.mTag2 != scene.mTag1) return;  // a later request is on its way
            if (!effect) {
                // A failed load also clears the previous effect, which lives under the container;
                // the next SetEffect with a path builds a new container.
                if (scene.m_effectContainer) engine::destroy(scene.m_effectContainer.get());
                scene.m_effectContainer = nullptr;
                return;
            }
            if (!scene.m_effectContainer) {
                assets::Res::Unload(effect);
                return;
            }
            scene.destroyEffect();
            engine::GameObject* shown = effect->instantiate(scene.m_effectContainer.get());
            if (shown) {
                shown->transform().setLocalPosition({0, 0, 0});
                shown->transform().setLocalScale({1, 1, 1});
                if (scene.heroRoot) shown->transform().setLocalRotation(scene.heroRoot->localRotation());
                scene.HeroEffect = engine::Ref<engine::GameObject>(shown);
            }
            // The old template goes only after its instance was destroyed above, and is kept if
            // the same one was loaded again.
            if (scene.mEffect && scene.mEffect != effect) assets::Res::Unload(scene.mEffect);
            scene.mEffect = std::move(effect);
        });
}

// Independent of SetEffect: it neither counts as a request nor replaces HeroEffect, and its
// instance is destroyed after kEvoEffectSeconds.
void Hero3DScene::onHeroEvoEffeft() {
    engine::Ref<Hero3DScene> self(this);
    assets::Res::Load<engine::TemplateAsset>(
        kEvoEffect, [self](std::shared_ptr<engine::TemplateAsset> effect) {
            if (!self || !effect || !self->heroRoot) return;
            engine::Transform* parent = self->heroRoot->transform().parent();
            engine::GameObject* shown = effect->instantiate(parent ? parent->gameObject() : nullptr);
            if (!shown) return;
            shown->transform().setLocalPosition({0, 0.8f, 2});
            shown->transform().setLocalEulerAngles({0, 180, 0});
            shown->transform().setLocalScale({1, 1, 1});
            self->HeroEvoEffect = engine::Ref<engine::GameObject>(shown);
            engine::destroy(shown, kEvoEffectSeconds);
        });
}

void Hero3DScene::describe(engine::Fields& f) {
    f.ref("camera3D", &Hero3DScene::camera3D)
        .ref("animationCamera", &Hero3DScene::animationCamera)
        .value("animationCameraName", &Hero3DScene::animationCameraName)
        .ref("heroRoot", &Hero3DScene::heroRoot)
        .ref("image", &Hero3DScene::image)
        .ref("HeroEffect", &Hero3DScene::HeroEffect)
        .ref("HeroEvoEffect", &Hero3DScene::HeroEvoEffect)
        .value("mFocus", &Hero3DScene::mFocus);
}

}  // namespace features::heroes

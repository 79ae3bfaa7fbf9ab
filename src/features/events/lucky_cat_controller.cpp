/*
 * Builds a cat from its prefab and drives it as a chain: playLucky starts the draw, the draw
 * clip's event calls onCJFinish, which starts the reward and the coins, and the reward clip's
 * event calls onJLFinish, which returns to standing and tells the panel. init has to run before
 * any of this, as it hooks up the clip events and the paw's gesture. The gesture, clip and loading
 * callbacks hold a Ref and test it, so they do nothing once the cat is gone.
 */
#include "features/events/lucky_cat_controller.h"

#include "assets/audio_manager.h"
#include "assets/loading/res.h"
#include "core/animation_event_util.h"
#include "engine/animation.h"
#include "engine/asset_bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/particles.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/ftimer.h"
#include "ui/widgets/ui_gesture.h"

namespace features::events {

namespace {

void playSound(const char* path) {
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(path);
}

}  // namespace

// An instance without the controller is destroyed at once, so a failed build leaves no stray
// object under parent.
LuckyCatController* LuckyCatController::Get(engine::GameObject* parent, std::function<void()> onLucky,
                                            std::function<void()> onFinish) {
    engine::GameObject* cat = engine::Templates::instantiate(kPrefab, parent);
    LuckyCatController* controller = cat ? cat->getComponent<LuckyCatController>() : nullptr;
    if (!controller) {
        engine::Log::error(std::string("lucky cat: '") + kPrefab + "' holds no LuckyCatController");
        if (cat) engine::destroyNow(cat);
        return nullptr;
    }
    engine::Transform& t = cat->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalEulerAngles({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    controller->init(std::move(onLucky), std::move(onFinish));
    return controller;
}

// Each copy is added under the name of the clip it stands in for, so the play calls need no
// change. A missing clip is skipped here; init logs it for the draw and the reward.
void LuckyCatController::ownClips() {
    if (!catAnimation) return;
    for (const std::string& name : {animStand, animChoujiang, animJiangli}) {
        std::shared_ptr<engine::AnimationClip> shared = catAnimation->getClip(name);
        if (!shared) continue;
        auto own = std::make_shared<engine::AnimationClip>(name, shared->length());
        own->setFrameRate(shared->frameRate());
        own->setWrapMode(shared->wrapMode());
        for (const engine::AnimationEvent& e : shared->events()) own->addEvent(e);
        catAnimation->addClip(std::move(own), name);
    }
}

void LuckyCatController::init(std::function<void()> onLucky, std::function<void()> onFinish) {
    mOnLucky = std::move(onLucky);
    mOnFinish = std::move(onFinish);
    engine::Ref<LuckyCatController> self(this);
    if (catHand) {
        ui::UIGesture* gesture = ui::UIGesture::Get(*catHand->gameObject());
        // One pull can report many drags: the first downward one sets mDispatched and the rest are
        // ignored until the next press clears it here.
        gesture->onPress_ = [self](engine::GameObject&, bool pressed) {
            if (self && pressed) self->mDispatched = false;
        };
        gesture->onDrag_ = [self, gesture = engine::Ref<ui::UIGesture>(gesture)](engine::GameObject&, engine::Vec2) {
            if (!self || !gesture || self->mDispatched) return;
            if (gesture->direction() != ui::UIGesture::Directions::Down) return;
            self->mDispatched = true;
            if (self->mOnLucky) self->mOnLucky();
        };
    }
    ownClips();
    if (!catAnimation) return;
    core::AnimationEventUtil* events = core::AnimationEventUtil::Get(catAnimation.get());
    auto add = [&](const std::string& clip, void (LuckyCatController::*fn)()) {
        if (!catAnimation->getClip(clip)) {
            engine::Log::error("lucky cat: no animation clip '" + clip + "'");
            return;
        }
        events->AddEvent(clip, -1, [self, fn] {
            if (self) (self.get()->*fn)();
        });
    };
    add(animChoujiang, &LuckyCatController::onCJFinish);
    add(animJiangli, &LuckyCatController::onJLFinish);
    catAnimation->play(animStand);
}

// The count only picks the coin sound used later in onCJFinish: 1 gives kOneCoinSound, 2 or more
// kManyCoinSound.
void LuckyCatController::playLucky(int count) {
    if (catAnimation) catAnimation->play(animChoujiang);
    mIsOneTimes = count < 2;
    playSound(kDrawSound);
}

void LuckyCatController::onCJFinish() {
    if (catAnimation) catAnimation->play(animJiangli);
    engine::Ref<LuckyCatController> self(this);
    assets::Res::Load<engine::TemplateAsset>(kCoinEffect, [self](std::shared_ptr<engine::TemplateAsset> effect) {
        if (!self || !effect) return;
        engine::GameObject* shown = effect->instantiate(self->gameObject());
        assets::Res::Unload(effect);
        if (!shown) return;
        for (engine::ParticleSystem* p : shown->getComponentsInChildren<engine::ParticleSystem>(true)) p->play(false);
        // Kept so that onDestroy can remove an effect whose kCoinEffectSeconds have not yet run
        // out.
        self->mParticle = engine::Ref<engine::GameObject>(shown);
        engine::destroy(shown, kCoinEffectSeconds);
    });
    // The sound is chosen now and captured as a pointer to a constant, so a playLucky during the
    // delay cannot change it.
    const char* coins = mIsOneTimes ? kOneCoinSound : kManyCoinSound;
    script::FTimer::addTimer(static_cast<float>(kCoinSoundDelay), *this, [coins] { playSound(coins); });
}

// The standing clip starts before mOnFinish runs, so a new draw started from that callback is not
// overwritten.
void LuckyCatController::onJLFinish() {
    if (catAnimation) catAnimation->play(animStand);
    if (mOnFinish) mOnFinish();
}

void LuckyCatController::onDestroy() {
    if (mParticle) engine::destroyNow(mParticle.get());
    mParticle = nullptr;
}

void LuckyCatController::describe(engine::Fields& f) {
    f.ref("catAnimation", &LuckyCatController::catAnimation)
        .value("animStand", &LuckyCatController::animStand)
        .value("animChoujiang", &LuckyCatController::animChoujiang)
        .value("animJiangli", &LuckyCatController::animJiangli)
        .ref("catHand", &LuckyCatController::catHand);
}

}  // namespace features::events

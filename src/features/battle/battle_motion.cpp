/*
 * Plays the passages between fights as chains of callbacks over clips, tweens and timers. A walk
 * starts in FWalk, which puts the enemy id on the FMoveControl rig and starts a clip; the event at
 * the clip's end calls stopWalk, which runs the stored callback or hands it to a MoveEnemyShow
 * portrait that runs it after its picture and story check. The rig holds one callback, one decId
 * and one camera flag, so it serves one walk at a time. Steps that fire later hold their objects
 * through Ref and test them first, because the scene may be gone by then. The card bob and the fog
 * run beside this chain and share nothing with the rig.
 */
#include "features/battle/battle_motion.h"

#include "assets/effects/image_effects.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_view.h"
#include "features/battle/fight_data.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "script/ftimer.h"
#include "script/ui_tweens.h"

namespace features::battle {

using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {

// Null when no battle scene is loaded or its root has no camera; callers then skip their camera
// work.
engine::Camera* battleCamera() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    return root && root->battleCamera ? root->battleCamera.get() : nullptr;
}

// The end of the fight is tested when the timer fires, not when it is set. A step that comes due
// after the end is dropped together with any callback inside it.
void later(float delay, FCallBack step) {
    script::FTimer::addTimer(delay, [step = std::move(step)] {
        if (!Battle3DRoot::IsFightEnd()) step();
    });
}

// No curves are added: the clip acts as a timed track whose length decides when its events fire.
std::shared_ptr<engine::AnimationClip> clip(const std::string& name, double length) {
    auto c = std::make_shared<engine::AnimationClip>(name, length);
    c->setWrapMode(engine::WrapMode::Once);
    return c;
}

}  // namespace

// Returned by reference so that start-up code can assign the lookup; it is empty until then, and
// walkClipOf answers 1.
std::function<int32_t(int32_t)>& walkClipLookup() {
    static std::function<int32_t(int32_t)> lookup;
    return lookup;
}

int32_t walkClipOf(int32_t battleId) {
    const int32_t n = walkClipLookup() ? walkClipLookup()(battleId) : 1;
    // A table value of 0 or 4 falls back to clip 1, so the name built in playWalk stays within
    // "walk1" to "walk3".
    return n >= 1 && n <= 3 ? n : 1;
}

// ---- FMoveControl ----

FMoveControl* FMoveControl::Instance() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    return root ? &Of(*root) : nullptr;
}

FMoveControl& FMoveControl::Of(Battle3DRoot& root) {
    // Looked for first, so a second call finds the rig the first one built instead of adding
    // another.
    if (auto* rig = root.gameObject()->getComponentInChildren<FMoveControl>(true)) return *rig;
    GameObject* go = GameObject::create("MoveControl", root.gameObject());
    auto* walk = go->addComponent<engine::Animation>();
    // Clips must wait for playWalk, which attaches the end event before it starts them.
    walk->setPlayAutomatically(false);
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "walk" + std::to_string(i);
        walk->addClip(clip(name, kWalkClipLength), name);
    }
    GameObject* cameraGo = GameObject::create("CameraAnimation", go);
    auto* camera = cameraGo->addComponent<engine::Animation>();
    camera->setPlayAutomatically(false);
    camera->addClip(clip("camera", kCameraClipLength), "camera");
    GameObject* cameraRootGo = GameObject::create("CameraRoot", go);
    auto* rig = go->addComponent<FMoveControl>();
    rig->animWalk = engine::Ref<engine::Animation>(walk);
    rig->animCamera = engine::Ref<engine::Animation>(camera);
    rig->cameraRoot = engine::Ref<GameObject>(cameraRootGo);
    return *rig;
}

bool FMoveControl::skyBoxEnabled() const {
    engine::Camera* camera = battleCamera();
    return camera && camera->clearFlags() == engine::CameraClearFlags::Skybox;
}

// The callback is stored before the clip starts because stopWalk fetches it from the rig at the
// end. A callback still waiting from an earlier walk is replaced.
void FMoveControl::StartMove(int32_t walkAniId, float, FCallBack callback) {
    startMoveCallback = std::move(callback);
    playWalk(walkAniId, false);
}

void FMoveControl::playWalk(int32_t walkAniId, bool replay, FCallBack) {
    clipNameWalk = clipNameWalk_Bak + std::to_string(walkAniId);
    if (!animWalk) return;
    // The clip can outlive the rig, so the event holds a Ref and does nothing once the rig is
    // gone.
    engine::Ref<FMoveControl> self(this);
    auto endOfWalk = [self](const engine::AnimationEvent&) {
        if (self) self->stopWalk();
    };
    if (!m_eventsMade) {
        m_eventsMade = true;
        for (int i = 1; i <= 3; ++i) {
            auto c = animWalk->getClip(clipNameWalk_Bak + std::to_string(i));
            if (!c) continue;
            // Old events are removed first; with two end events on one clip, stopWalk would run
            // twice for a single walk.
            c->clearEvents();
            c->addEvent({c->length(), "stopWalk", {}, 0, 0, endOfWalk});
        }
    }
    auto played = animWalk->getClip(clipNameWalk);
    engine::AnimationState* state = animWalk->state(clipNameWalk);
    if (!played || !state) {
        Log::warning("FMoveControl: no walk clip " + clipNameWalk);
        return;
    }
    // The end-of-walk event sits at the end of the clip being played.
    played->clearEvents();
    played->addEvent({played->length(), "stopWalk", {}, 0, 0, endOfWalk});
    // A fresh walk starts at the buffered time, which is 0 at first and again after
    // ChangePosition; a replay leaves the state's time alone.
    if (!replay) state->setTime(mBuffWalkTime);
    animWalk->play(clipNameWalk);
}

void FMoveControl::stopWalk() {
    // An id below 1, such as the default -1, means nobody waits at the end of the walk, so the
    // callback runs at once without a portrait.
    if (decId < 1) {
        // Moved out and cleared before the call, so that a callback which starts the next walk can
        // store its own without losing it here.
        FCallBack done = std::move(startMoveCallback);
        startMoveCallback = nullptr;
        if (done) done();
        return;
    }
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root) return;
    GameObject* parent = root->battleCamera ? root->battleCamera->gameObject() : root->gameObject();
    MoveEnemyShow& portrait = MoveEnemyShow::create(parent);
    portrait.transform().setLocalPosition(Vec3(0, 0, 0));
    portrait.transform().setLocalScale(Vec3::one());
    FCallBack done = std::move(startMoveCallback);
    startMoveCallback = nullptr;
    // The portrait now owns the callback. The id is read as an NPC team, -1 means no fashion, and
    // the empty name lets the boss's own name show.
    portrait.EnemyImageLoad(decId, -1, std::move(done), true, "");
}

void FMoveControl::CameraSkipToFinal(bool reverse) {
    // Listeners hear of the change before the camera moves; true stands for the walking view,
    // false for the battle view.
    if (onWalkBattleChange) onWalkBattleChange(reverse);
    if (animCamera) {
        if (engine::AnimationState* state = animCamera->state(clipNameCamera)) {
            // The state has to be playing for sample to apply its pose, so it is started, put at
            // its end (or at 0 for reverse), sampled and then disabled to keep it from running on.
            animCamera->play(clipNameCamera);
            state->setTime(reverse ? 0 : state->length());
            animCamera->sample();
            state->setEnabled(false);
        }
    }
    mCameraDone = !reverse;
    if (cameraRoot) gui::TweenPosition::Begin(*cameraRoot, 0, reverse ? Vec3(0, 0, 0) : Vec3(0, 0, cameraRootZ));
}

void FMoveControl::StartPlayCamera(FCallBack callback) {
    CameraSkipToFinal(false);
    // Set directly as well, so the callback already finds the camera root in place rather than
    // waiting for the tween.
    if (cameraRoot) cameraRoot->transform().setLocalPosition(Vec3(0, 0, cameraRootZ));
    if (callback) callback();
    // Written again after the callback, so this call leaves the flag true whatever the callback
    // did to it.
    mCameraDone = true;
}

void FMoveControl::StartPlayCameraReverse(FCallBack callback) {
    CameraSkipToFinal(true);
    if (cameraRoot) cameraRoot->transform().setLocalPosition(Vec3(0, 0, 0));
    if (callback) callback();
    mCameraDone = false;
}

// The animated counterpart of the two calls above. It leaves mCameraDone and the view listener
// untouched, so play5 does not notice a camera moved this way.
void FMoveControl::playCamera(bool reverse, FCallBack callback) {
    double length = kCameraClipLength;
    if (animCamera) {
        if (auto c = animCamera->getClip(clipNameCamera)) length = c->length();
    }
    // The way back runs at 70 percent of the clip's length: 0.7 seconds for a clip of 1 second.
    const float duration = static_cast<float>(reverse ? 0.7 * length : length);
    GameObject& target = animCamera ? *animCamera->gameObject() : *gameObject();
    script::TweenAnimation* tween = script::TweenAnimation::Begin(target, duration, clipNameCamera);
    if (cameraRoot)
        gui::TweenPosition::Begin(*cameraRoot, duration, reverse ? Vec3(0, 0, 0) : Vec3(0, 0, cameraRootZ));
    if (!tween) {
        if (callback) callback();
        return;
    }
    tween->setReverse(reverse);
    // Listeners left from an earlier run are dropped, so a restarted tween does not call an old
    // callback.
    tween->onFinished.clear();
    tween->onFinished.addOneShot([callback] {
        if (callback) callback();
    });
}

void FMoveControl::ChangePosition() {
    mBuffWalkTime = 0;
    transform().setLocalPosition(Vec3(10.7f, 12, -1.5f));
    transform().setLocalEulerAngles(Vec3(90, 90, 0));
    transform().setLocalScale(Vec3::one());
}

// True turns the sky off by clearing to a solid colour; false brings it back.
void FMoveControl::IsInvalidSkyBox(bool boo) {
    engine::Camera* camera = battleCamera();
    if (!camera) return;
    camera->setClearFlags(boo ? engine::CameraClearFlags::SolidColor
                              : engine::CameraClearFlags::Skybox);
}

// ---- FWalk ----

void FWalk::play2(int32_t decId, int32_t aniNum, float walkDuration, FCallBack complete) {
    FMoveControl* rig = FMoveControl::Instance();
    // Without a battle scene there is no rig, so nothing moves and complete is not called.
    if (!rig) return;
    rig->decId = decId;
    rig->StartMove(aniNum, walkDuration, std::move(complete));
}

void FWalk::play4(int32_t decId, int32_t aniNum, float walkDuration, FCallBack complete) {
    FMoveControl* rig = FMoveControl::Instance();
    if (!rig) return;
    rig->decId = decId;
    play2(decId, aniNum, walkDuration, [complete = std::move(complete)] {
        engine::Camera* camera = battleCamera();
        if (!camera) return;
        if (auto* blur = assets::EffectControler::CreateEffect<assets::RadiationBlur>(*camera))
            blur->Play(kRadialBlurTime);
        if (auto* black = assets::EffectControler::CreateEffect<assets::BlendColor>(*camera)) {
            black->Reset();
            black->Dely(kBlackWait);
            black->OpenMask(kBlackFade);
        }
        // The black waits 0.15 s and fades for 0.3 s, 0.45 s together, so at 0.51 s the portrait
        // can go and the camera can jump behind it. The black stays up afterwards; clearBlack
        // takes it away.
        later(kArriveWait, [complete] {
            Battle3DRoot* root = Battle3DRoot::Instance();
            if (!root) return;
            FMoveControl& rig = FMoveControl::Of(*root);
            for (MoveEnemyShow* portrait :
                 root->gameObject()->getComponentsInChildren<MoveEnemyShow>(true)) {
                portrait->EnemyShowOff();
            }
            rig.ChangePosition();
            rig.CameraSkipToFinal(false);
            if (complete) complete();
        });
    });
}

void FWalk::play5(float delay, FCallBack complete) {
    FMoveControl* rig = FMoveControl::Instance();
    if (!rig) return;
    auto done = [delay, complete = std::move(complete)] {
        // Without a delay complete runs directly, which also spares it the end-of-fight test
        // inside later.
        if (delay <= 0) {
            if (complete) complete();
            return;
        }
        later(delay, complete);
    };
    // The camera is already in the walking view, so there is nothing to hide: no fade, just the
    // delay.
    if (!rig->cameraDone()) {
        done();
        return;
    }
    if (engine::Camera* camera = battleCamera()) {
        if (auto* black = assets::EffectControler::CreateEffect<assets::BlendColor>(*camera)) {
            black->Reset();
            black->_maskTween = assets::BlendColor::OPEN_AND_CLOSE;
            black->Play(kBackFade);
        }
    }
    // Half of the 1.5 s fade is 0.75 s, the turning point between opening and closing, which hides
    // the camera's jump. With a delay of 1, complete follows at 1.75 s.
    later(kBackFade / 2, [done] {
        if (FMoveControl* r = FMoveControl::Instance()) r->StartPlayCameraReverse({});
        done();
    });
}

void FWalk::clearBlack(float duration) {
    engine::Camera* camera = battleCamera();
    if (!camera) return;
    // Looks for an existing effect rather than creating one, so a camera without black stays
    // untouched.
    if (auto* black = camera->getComponent<assets::BlendColor>()) black->CloseMask(duration);
}

// ---- MoveEnemyShow ----

MoveEnemyShow& MoveEnemyShow::create(GameObject* parent) {
    GameObject* go = GameObject::create(FMoveControl::kPortraitName, parent);
    auto* show = go->addComponent<MoveEnemyShow>();
    GameObject* picture = GameObject::create("Enemy", go);
    GameObject* image = GameObject::create("Image", picture);
    show->enemyImage = engine::Ref<gui::UITexture>(image->addComponent<gui::UITexture>());
    GameObject* name = GameObject::create("Name", go);
    GameObject::create("Label", name)->addComponent<gui::UILabel>();
    GameObject::create("Sprite", name);
    auto* animation = go->addComponent<engine::Animation>();
    animation->setPlayAutomatically(false);
    // The clip must bear the name held in clipNameEnemy, since EnemyShow finds its state by that
    // name.
    animation->addClip(clip(show->clipNameEnemy, 1.0), show->clipNameEnemy);
    show->enemyShowGo = engine::Ref<GameObject>(picture);
    show->enemyNameGo = engine::Ref<GameObject>(name);
    show->enemyAni = engine::Ref<engine::Animation>(animation);
    return *show;
}

void MoveEnemyShow::EnemyImageLoad(int32_t id, int32_t fashionId, FCallBack done, bool isNpc,
                                   const std::string& shownName) {
    decId = id;
    // Stored before any lookup, because fail takes the callback from here when the enemy or its
    // picture is not found.
    callback = std::move(done);
    if (enemyShowGo) enemyShowGo->setActive(true);
    // Invisible until EnemyShow fades it in.
    if (enemyImage) enemyImage->setAlpha(0);

    std::string name;
    int32_t resId = -1;
    if (isNpc) {
        auto teams = config::ProtoManager::isInstance()
                         ? config::ProtoManager::Instance().getProto<config::NPCConfig>()
                         : nullptr;
        auto team = teams ? teams->getNPCConfigData(decId) : nullptr;
        // For an NPC the id names a team and the portrait shows its big boss. A gap at any link,
        // from the manager to the boss record, ends in fail, so the walk goes on without a
        // portrait.
        auto boss = team ? features::heroes::herotables::npc(team->bigBoss) : std::nullopt;
        if (!boss) {
            fail();
            return;
        }
        name = boss->name;
        resId = boss->resId;
    } else if (auto hero = features::heroes::herotables::hero(decId)) {
        name = hero->name;
        resId = hero->resId;
        // A fashion worn by the heroine shows its own picture.
        if (fashionId > 0) {
            // An unknown fashion keeps the hero's own picture.
            if (auto fashion = features::heroes::herotables::fashionResId(fashionId))
                resId = *fashion;
        }
    }
    // An id found in no hero table leaves resId at -1 and ends in fail here, as does a resource
    // without a picture.
    auto picture = resId >= 0 ? features::heroes::herotables::picture(resId) : std::nullopt;
    if (!picture) {
        fail();
        return;
    }
    m_name = shownName.empty() ? name : shownName;
    if (enemyNameGo) {
        if (GameObject* label = enemyNameGo->findChild("Label")) {
            if (auto* text = label->getComponent<gui::UILabel>()) text->setText(m_name);
        }
        // The plate's background is hidden when there is no name to put on it.
        if (GameObject* sprite = enemyNameGo->findChild("Sprite")) sprite->setActive(!m_name.empty());
    }
    if (enemyImage) {
        enemyImage->setMainTexture(nullptr);
        enemyImage->setTexturePath(picture->imageName);
    }
    // Called before initShow is read, so the listener can still decide whether the portrait
    // appears now or waits for a later EnemyShow.
    if (ImgLoadCallback) ImgLoadCallback();
    if (initShow) {
        EnemyShow();
    } else if (enemyImage) {
        enemyImage->setAlpha(0);
    }
}

void MoveEnemyShow::fail() {
    // The callback is moved to the stack first, because EnemyShowOff destroys the object that
    // holds it.
    FCallBack done = std::move(callback);
    callback = nullptr;
    EnemyShowOff();
    if (done) done();
}

void MoveEnemyShow::EnemyShow() {
    if (enemyShowGo && decId > 0) {
        // Full opacity over the fade time.
        if (enemyImage) SetEnemyShowAlpha(1, kAlphaTime);
        if (enemyAni && enemyAni->state(clipNameEnemy)) {
            enemyAni->stop(clipNameEnemy);
            enemyAni->play(clipNameEnemy);
        }
        script::FTimer::addTimer(0.1f, *this, [] {
            BattleView::Instance().hooks.playSound(kSound);
        });
    } else {
        Log::error("battle decId is : " + std::to_string(decId));
    }
    if (decId < 1) {
        finish();
        return;
    }
    engine::Ref<MoveEnemyShow> self(this);
    // The 0.3 s fade fits inside this 1 s wait, which leaves the portrait about 0.7 s at full
    // opacity before a story may start.
    script::FTimer::addTimer(kStoryWait, *this, [self] {
        if (self) self->storyCheck();
    });
}

void MoveEnemyShow::storyCheck() {
    engine::Ref<MoveEnemyShow> self(this);
    // The trigger is asked with the fight's own decId, not the portrait's. Its answer may come
    // much later, hence the test of self.
    BattleView::Instance().hooks.storyTrigger(
        FIGHT_NPC_BEFORE, FightData::Instance().decId, [self](bool shown) {
            if (!self) return;
            if (shown) {
                // A story took the screen: the portrait goes and the battle's music returns.
                FCallBack done = std::move(self->callback);
                self->callback = nullptr;
                self->EnemyShowOff();
                BattleView::Instance().hooks.playMusic(FightData::Instance().mAudioId);
                if (done) done();
                return;
            }
            // Without a story the portrait stays on screen; play4 removes it once the black is up.
            self->finish();
        });
}

void MoveEnemyShow::finish() {
    FCallBack done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

void MoveEnemyShow::EnemyShowOff() {
    if (enemyImage) {
        if (enemyImage->mainTexture()) enemyImage->setMainTexture(nullptr);
        enemyImage->setAlpha(0);
    }
    engine::destroy(gameObject());
}

void MoveEnemyShow::SetEnemyShowAlpha(float alp, float duration) {
    if (!enemyImage) return;
    gui::TweenAlpha::Begin(*enemyImage->gameObject(), duration, alp);
}

void MoveEnemyShow::showName(bool show) {
    if (enemyNameGo) enemyNameGo->setActive(show);
}

void MoveEnemyShow::changeColorAndBrighten(engine::Color color, float brighten) {
    if (!enemyImage) return;
    enemyImage->setColor(color);
    // Kept for brighten() to return; the colour is what changes the image here.
    m_brighten = brighten;
}

// ---- CradMoveEffect ----

void CradMoveEffect::start() {
    sc = Vec3::one();
    pos = transform().localPosition();
    // Kept apart from pos, which step rewrites, so that onDestroy can return the card to where it
    // began.
    m_rest = pos;
    engine::Ref<CradMoveEffect> self(this);
    m_delay = script::FTimer::subscribeTimer(
        delayTime,
        [self] {
            // The test covers a StartScale that came before start: the subscription is made all
            // the same, but must not add the position bob.
            if (self && !self->m_scaling) self->step();
        },
        this);
}

// One step down and back of tween kind T (position or scale), then the next one.
template <typename T>
void CradMoveEffect::bob(Vec3 down, Vec3 back, bool sound) {
    // Two tweens chained by one-shot listeners make a step: down 0.25 s and back 0.25 s, so two
    // steps a second by default. The second listener counts the step and starts the next, and the
    // rhythm repeats until onDestroy clears the listeners.
    T* first = T::Begin(*gameObject(), downTime, down);
    if (!first) return;
    if (!animationCurveDown.empty()) first->setAnimationCurve(animationCurveDown);
    engine::Ref<CradMoveEffect> self(this);
    first->onFinished.addOneShot([self, back, sound] {
        if (!self) return;
        T* second = T::Begin(*self->gameObject(), self->upTime, back);
        if (!second) return;
        if (!self->animationCurveUp.empty()) second->setAnimationCurve(self->animationCurveUp);
        second->onFinished.addOneShot([self, sound] {
            if (!self) return;
            ++self->m_steps;
            // The flag also picks the loop that goes on: with sound it is the position bob,
            // without it the scale.
            if (sound) {
                BattleView::Instance().hooks.playSound(kSound);
                self->step();
            } else {
                self->scaleStep();
            }
        });
    });
}

void CradMoveEffect::step() {
    pos = transform().localPosition();
    // x and y are kept, while moveToZ is an absolute depth and not an offset.
    bob<gui::TweenPosition>(Vec3(pos.x, pos.y, moveToZ), pos, true);
}

void CradMoveEffect::StartScale() {
    m_scaling = true;
    m_delay.reset();
    scaleStep();
}

void CradMoveEffect::scaleStep() {
    // Here moveToZ serves as a uniform scale on all three axes.
    bob<gui::TweenScale>(Vec3(moveToZ, moveToZ, moveToZ), sc, false);
}

void CradMoveEffect::onDestroy() {
    m_delay.reset();
    // The card stops where it rests, not halfway down a step.
    if (auto* move = gameObject()->getComponent<gui::TweenPosition>()) {
        // Cleared before disabling, so no finish can start another step on a card being destroyed.
        move->onFinished.clear();
        move->setEnabled(false);
    }
    if (auto* scale = gameObject()->getComponent<gui::TweenScale>()) {
        scale->onFinished.clear();
        scale->setEnabled(false);
    }
    transform().setLocalPosition(m_rest);
    // The scale is put back only if the scale rhythm ran; otherwise the card's own scale was not
    // touched.
    if (m_scaling) transform().setLocalScale(sc);
}

// ---- FFogMask ----

void FFogMask::play(float duration, FCallBack complete) {
    Log::info(">>>>FFogMask");
    engine::Camera* camera = battleCamera();
    if (!Battle3DRoot::Instance()) return;
    GameObject* parent = camera ? camera->gameObject() : Battle3DRoot::Instance()->gameObject();
    engine::Ref<GameObject> fog(showBattleSceneEffect(kEffectId, parent, Vec3(0, 0, 0)));
    script::FTimer::addTimer(duration, [fog, complete = std::move(complete)] {
        // The scene may have taken the fog with it by now, so the Ref is tested. complete runs
        // either way, even after the fight's end, because this timer does not go through later.
        if (fog) engine::destroy(fog.get());
        if (complete) complete();
    });
}

}  // namespace features::battle

/*
 * Walks the scene one step at a time along a looping walk clip and brings up the next opponent's
 * portrait when the step ends. InitStepPos poses the scene at a step, InitEnemyInfo prepares a
 * hidden portrait, and StartMove plays one step of the clip, then lets a timer stop it, show that
 * portrait and run the caller's callback. They share animWalk with its clip name, and mes, so the
 * opponent has to be set before the step that is to reveal it.
 */
#include "features/battle/military_control_move.h"

#include "app/player_data.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/transform.h"
#include "features/battle/battle_flat_picture.h"
#include "features/battle/battle_motion.h"
#include "features/battle/battle_root.h"
#include "features/heroes/hero_card_tables.h"
#include "script/ftimer.h"

namespace features::battle {

MilitaryControlMove* MilitaryControlMove::Instance() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    return root ? root->gameObject()->getComponentInChildren<MilitaryControlMove>(true) : nullptr;
}

// A clip of 10 seconds gives steps of 2 seconds, so step 3 starts at second 6.
double MilitaryControlMove::stepLength() const {
    engine::AnimationState* state = animWalk ? animWalk->state(clipNameShakeWalk) : nullptr;
    return state ? state->length() / kStepsPerLap : 0.0;
}

void MilitaryControlMove::InitStepPos(int32_t step) {
    engine::AnimationState* state = animWalk ? animWalk->state(clipNameShakeWalk) : nullptr;
    if (!state) return;
    // The clip plays only within this call: it is started, moved to the step's start time, sampled
    // once and stopped.
    animWalk->play(clipNameShakeWalk);
    state->setTime(stepLength() * step);
    animWalk->sample();
    animWalk->stop(clipNameShakeWalk);
    // stop() rewinds: the pose sampled above stays until the next walk.
}

void MilitaryControlMove::initMarcher(int32_t heroId) {
    m_marcher = heroId;
    std::string picture, name;
    // An unknown hero leaves both strings empty, and they are still passed on below.
    if (auto hero = features::heroes::herotables::hero(heroId)) {
        name = hero->name;
        if (auto record = features::heroes::herotables::picture(hero->resId))
            picture = record->battleImage;
    }
    BattleFlatPicture& flat = flatPictureOf(*gameObject());
    flat.standIn().setSize(kMarcherSize);
    flat.standIn().setLabel(name);
    flat.setPicture(picture);
}

void MilitaryControlMove::InitEnemyInfo(int32_t id, int32_t fashion, int32_t face,
                                        const std::string& name, bool npc, bool /*boss*/) {
    // An NPC keeps its id as given; for other opponents the id also depends on the face.
    mId = npc ? id : app::PlayerData::getFaceId(id, face, true);
    mFashionId = fashion;
    mFaceId = face;
    mShowName = name;
    mIsNpc = npc;
    Battle3DRoot* root = Battle3DRoot::Instance();
    engine::GameObject* parent = root && root->battleCamera ? root->battleCamera->gameObject()
                                                             : gameObject();
    if (mes) mes->EnemyShowOff();
    MoveEnemyShow& portrait = MoveEnemyShow::create(parent);
    portrait.transform().setLocalPosition({0, 0, 0});
    portrait.transform().setLocalScale(engine::Vec3::one());
    portrait.initShow = false;
    engine::Ref<MoveEnemyShow> self(&portrait);
    // Set before EnemyImageLoad, so the callback is in place however soon the image arrives. It
    // tests a Ref because the portrait may be gone by then.
    portrait.ImgLoadCallback = [self] {
        if (self) self->showName(false);
    };
    mes = self;
    portrait.EnemyImageLoad(mId, mFashionId, nullptr, mIsNpc, mShowName);
}

void MilitaryControlMove::StartMove(int32_t step, FCallBack done) {
    const double length = stepLength();
    const bool hasWalk = static_cast<bool>(animWalk) && animWalk->state(clipNameShakeWalk);
    if (hasWalk) {
        animWalk->play(clipNameShakeWalk);
        animWalk->state(clipNameShakeWalk)->setTime(length * step);
    }
    engine::Ref<MilitaryControlMove> self(this);
    mMoveTweenDelay = script::FTimer::subscribeTimer(
        static_cast<float>(length),
        [self, hasWalk, done = std::move(done)] {
            if (!self) return;
            // Cleared before done runs, so walking() is already false there, and a step started by
            // done keeps its new timer.
            self->mMoveTweenDelay.reset();
            if (hasWalk && self->animWalk && self->animWalk->isPlaying())
                self->animWalk->stop(self->clipNameShakeWalk);
            // Without the walk clip the timer has a length of 0 and the portrait is not shown, but
            // done still runs.
            if (hasWalk && self->mes) self->mes->EnemyShow();
            if (done) done();
        },
        this);
}

void MilitaryControlMove::EnemyShowOff() {
    if (mes) mes->EnemyShowOff();
    mes = {};
}

void MilitaryControlMove::describe(engine::Fields& f) {
    f.ref("animWalk", &MilitaryControlMove::animWalk)
        .value("clipNameShakeWalk", &MilitaryControlMove::clipNameShakeWalk);
}

}  // namespace features::battle

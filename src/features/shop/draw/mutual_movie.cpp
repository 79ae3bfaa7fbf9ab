/*
 * Plays a list of timed steps on scene objects. Init prepares the steps' targets, Play rewinds the
 * movie and shows its object, and from then on each update compares the elapsed time with the
 * steps' delays and starts those that are due. A step handles animations, showing, hiding and
 * sounds itself; OnPlay is called after each started step, so the other kinds can be carried out
 * there.
 */
#include "features/shop/draw/mutual_movie.h"

#include "assets/audio_manager.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace features::shop {

std::string_view ProcessInfo::typeName(ProcessType type) {
    switch (type) {
        case ProcessType::EAnimation: return "EAnimation";
        case ProcessType::EActivePlay: return "EActivePlay";
        case ProcessType::ERotationY360: return "ERotationY360";
        case ProcessType::ECameraAnim: return "ECameraAnim";
        case ProcessType::EActiveStop: return "EActiveStop";
        case ProcessType::EShowUI: return "EShowUI";
        case ProcessType::EShankeCamera: return "EShankeCamera";
        case ProcessType::ESound: return "ESound";
        case ProcessType::EShowName: return "EShowName";
        case ProcessType::EShowEffect: return "EShowEffect";
        case ProcessType::ENull: return "ENull";
    }
    return "ENull";
}

// Prepares the step for Play, which uses the Animation stored here and does not look it up again.
// Without a target an animation step stays without one and later plays nothing.
void ProcessInfo::Init() {
    switch (_type) {
        case ProcessType::EAnimation:
        case ProcessType::ECameraAnim: {
            if (!_objTarget) return;
            engine::Animation* anim = _objTarget->getComponent<engine::Animation>();
            if (!anim) anim = _objTarget->addComponent<engine::Animation>();
            _anim = engine::Ref<engine::Animation>(anim);
            if (_animClip && !anim->getClip(_animClip->name())) anim->addClip(_animClip, _animClip->name());
            return;
        }
        case ProcessType::EActivePlay:
            // Hidden in advance so that its appearance can be seen when the step starts.
            if (_objTarget) _objTarget->setActive(false);
            return;
        default: return;
    }
}

void ProcessInfo::Play() {
    // A started step stays marked until Reset, so it runs once per playing of the movie.
    if (_play) return;
    _play = true;
    switch (_type) {
        case ProcessType::EAnimation:
        case ProcessType::ECameraAnim:
            if (_objTarget) _objTarget->setActive(true);
            if (_anim && _animClip) _anim->play(_animClip->name());
            return;
        case ProcessType::EActivePlay:
            if (_objTarget) _objTarget->setActive(true);
            return;
        case ProcessType::EActiveStop:
            if (_objTarget) _objTarget->setActive(false);
            return;
        case ProcessType::ESound:
            if (_strParam.empty()) return;
            if (playSound) {
                playSound(_strParam);
            } else if (auto* audio = assets::AudioManager::existing()) {
                audio->PlayOneShortSound(_strParam);
            }
            return;
        default: return;  // left to the movie's OnPlay
    }
}

void ProcessInfo::Reset() {
    _play = false;
    if (_type == ProcessType::EActivePlay && _objTarget) _objTarget->setActive(false);
}

void MutualMovie::Init() {
    for (ProcessInfo& step : _animations) {
        // The callback and OnInit come before the step's own Init, so a target they prepare is
        // ready when Init reads it. The callback receives null for a step without a target.
        if (_OnLoadFun) _OnLoadFun(step._objTarget.get());
        OnInit(step);
        step.Init();
    }
}

void MutualMovie::Reset() {
    for (ProcessInfo& step : _animations) step.Reset();
    _passTime = 0;
}

// Starts no step itself; those with delay 0 begin at the next update.
void MutualMovie::Play() {
    Reset();
    gameObject()->setActive(true);
}

void MutualMovie::OnPlay(ProcessInfo& step) {
    engine::Log::debug("OnPlay " + std::string(ProcessInfo::typeName(step._type)));
}

void MutualMovie::step(double deltaTime) {
    for (ProcessInfo& step : _animations) {
        // Time is added after the loop, so the first call after a reset tests against 0. With
        // frames of 0.2 s, a delay of 0.5 is tested at 0, 0.2, 0.4 and 0.6 and starts on the
        // fourth call. Steps that fall due in the same frame start in list order, whatever their
        // delays.
        if (_passTime >= step._delay && !step.isPlay()) {
            step.Play();
            OnPlay(step);
        }
    }
    _passTime += deltaTime;
}

void MutualMovie::update() { step(engine::World::current().time().deltaTime()); }

}  // namespace features::shop

// The second timeline player of the draw animations: an array of process steps, each fired once
// when the time since the movie's start reaches its delay, its kind deciding what it does
// (play a clip on its target, show or hide the target, a one-shot sound); the kinds without a
// built-in action are left to a subclass's OnPlay. Steps on scaled game time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "features/shop/draw/anim_queue.h"

namespace engine {
class Animation;
class AnimationClip;
class GameObject;
}  // namespace engine

namespace features::shop {

class ProcessInfo {
public:
    enum class ProcessType : int {
        EAnimation = 0,
        EActivePlay = 1,
        ERotationY360 = 2,
        ECameraAnim = 3,
        EActiveStop = 4,
        EShowUI = 5,
        EShankeCamera = 6,
        ESound = 7,
        EShowName = 8,
        EShowEffect = 9,
        ENull = 10
    };
    static std::string_view typeName(ProcessType type);

    ProcessType _type = ProcessType::ENull;
    double _delay = 0;
    double _duration = 1;  // not read by the movie
    engine::Ref<engine::GameObject> _objTarget;
    std::shared_ptr<engine::AnimationClip> _animClip;
    std::string _strParam;
    // Plays a one-shot sound by path; the audio manager unless replaced.
    std::function<void(const std::string& path)> playSound;

    // Prepares the step: a clip step takes (or adds) its target's animation and the clip; a
    // showing step hides its target until it plays.
    void Init();
    // Once per reset: the step's built-in action.
    void Play();
    bool isPlay() const { return _play; }
    void Reset();

private:
    bool _play = false;
    engine::Ref<engine::Animation> _anim;
};

class MutualMovie : public engine::Behaviour, public ISceneAnimation {
public:
    std::vector<ProcessInfo> _animations;
    // Called for each step's target when the movie is prepared; optional.
    std::function<void(engine::GameObject*)> _OnLoadFun;

    // Prepares every step in order (the owner calls it before playing).
    void Init();
    // Rewinds every step and the clock, then activates the movie's object.
    void Play() override;
    void Stop() override {}
    void Reset();
    // One step: each step due and not yet played plays, then the frame's time is added.
    void step(double deltaTime);
    double passTime() const { return _passTime; }

    void update() override;

protected:
    virtual void OnInit(ProcessInfo& /*step*/) {}
    virtual void OnPlay(ProcessInfo& step);

private:
    double _passTime = 0;
};

}  // namespace features::shop

// A small timeline player for the draw animations: timed units that begin when the time since
// the queue's start reaches their delay and, with a duration, end that many seconds later; their
// callbacks do the work (showing a card, a sound, a local message). Steps on scaled game time,
// each on the first frame at or past its time, units due in one frame in list order.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace features::shop {

class ISceneAnimation {
public:
    virtual ~ISceneAnimation() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

class BaseAnimUint {  // the name the draw animations use
public:
    enum class AnimType : int { AnimNone = 0 };
    using Callback = std::function<void(BaseAnimUint&)>;

    virtual ~BaseAnimUint() = default;

    AnimType type = AnimType::AnimNone;
    double delay = 0;
    double duration = -1;  // none
    Callback onInit, onBegin, onEnd;

    bool isBegin() const { return m_begin; }
    // Only a unit with a positive duration ever counts as ended.
    bool isEnd() const { return m_end && duration > 0; }
    bool isPlay() const { return m_begin && !isEnd(); }

    virtual void Init() {}
    virtual void Play() { m_begin = true; }
    virtual void Finish() { m_end = true; }
    virtual void Reset() { m_begin = m_end = false; }

private:
    bool m_begin = false;
    bool m_end = false;
};

// A unit that waits `delay`, then runs `begin` and lasts `duration` (-1: until finished by
// hand), running `end` when it ends.
inline std::shared_ptr<BaseAnimUint> unit(double delay, double duration, BaseAnimUint::Callback begin,
                                          BaseAnimUint::Callback end = {}) {
    auto u = std::make_shared<BaseAnimUint>();
    u->delay = delay;
    u->duration = duration;
    u->onBegin = std::move(begin);
    u->onEnd = std::move(end);
    return u;
}

class AnimQueue : public engine::Behaviour, public ISceneAnimation {
public:
    void AddAnim(std::shared_ptr<BaseAnimUint> unit) { _animationList.push_back(std::move(unit)); }
    void ClearAnim() { _animationList.clear(); }
    void Clear() { ClearAnim(); }
    // Runs each unit's init in list order (also when the component starts).
    void Initialize();
    // Activates the queue's object, which starts the steps.
    void Play() override;
    void Stop() override {}
    // Rewinds every unit and the clock.
    void Reset();
    // One step: what is due at the time gathered so far, then the frame's time is added.
    void step(double deltaTime);
    double passTime() const { return _passTime; }
    const std::vector<std::shared_ptr<BaseAnimUint>>& units() const { return _animationList; }

    void start() override { Initialize(); }
    void update() override;

private:
    std::vector<std::shared_ptr<BaseAnimUint>> _animationList;
    double _passTime = 0;
};

}  // namespace features::shop

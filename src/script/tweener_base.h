// The game's own tweens: a behaviour that advances a progress from 0 to 1 over a duration in
// scaled frame time, after an optional delay, eases it with one of the 41 curves and hands the
// value to its subclass; at the end of a run it loops, reverses, or stops and calls back.
#pragma once

#include "engine/game_object.h"
#include "engine/world.h"
#include "script/easing.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace script {

class TweenerBase : public engine::Behaviour, public Easing {
public:
    enum class LoopStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };
    using CallbackDelegate = std::function<void(TweenerBase&)>;

    LoopStyle loop = LoopStyle::Once;
    float delay = 0;     // seconds before the first run starts
    float duration = 1;  // seconds of one run

    engine::Transform& trans();
    // The finish callbacks in the order added; callers add to and clear the list directly.
    std::vector<CallbackDelegate>& onFinish() { return mOnFinish; }
    // Linear progress of the current run, 0 while the delay runs.
    float progress() const;
    Ease ease() const { return mEase; }
    void setEase(Ease value);
    // Whether the run ended by itself; cleared when the tween is begun again.
    bool isFinished() const { return mIsFinished; }
    // Whether the tween runs without an end: its style loops or goes back and forth, or this
    // run was begun from its own finish callbacks (a loop written as one run after another).
    bool isLooping() const { return loop != LoopStyle::Once || m_rebegunFromFinish; }
    bool isForward() const { return mForward; }
    void setForward(bool forward) { mForward = forward; }
    bool isInstance() const { return mIsInstance; }

    // Ends the tween at once: no delay, progress 1, then one step. Runs on a disabled tween too.
    void Finish();

    // The object's tween of exactly type T, or a new one, prepared for a run of `duration`
    // seconds. Delay, direction, ease and the callbacks are kept; the tween is no longer
    // finished.
    template <typename T>
    static T* Begin(engine::GameObject& go, float duration);
    // Always a new tween of type T that destroys itself at the end of its run.
    template <typename T>
    static T* BeginInstance(engine::GameObject& go, float duration);

    // The object's tween of exactly type T (not a subclass), or null.
    template <typename T>
    static T* findExact(const engine::GameObject& go);

    void update() override;

protected:
    // Applies the eased value to the property the subclass animates.
    virtual void onProgress(float value) = 0;

    // A tween made with no time to run takes its end value at once and stops.
    void endAtOnceIfInstant(float duration) {
        if (duration <= 0) {
            onProgress(1.0f);
            setEnabled(false);
        }
    }

    // The engine's scaled frame time.
    double frameTime() const;

private:
    void step(double dt);
    void prepare(float runDuration, bool instance);

    bool mIsInstance = false;
    bool mStarted = false;
    // Negative (minus the delay left) while the delay runs. Kept in double so that a run of
    // many frames ends in the frame its summed time says, not one later.
    double mProgress = 0;
    bool mForward = true;
    bool mIsFinished = false;
    // Inside this tween's finish callbacks, and whether the run now going was begun there.
    bool m_inFinishCallbacks = false;
    bool m_rebegunFromFinish = false;
    Ease mEase = Ease::Linear;
    EaseDelegate mEaseFunc = &Easing::easeLinear;
    std::vector<CallbackDelegate> mOnFinish;
    engine::Ref<engine::Transform> mTrans;
};

// A tween that applies nothing and serves as a timer.
class TweenerDelay final : public TweenerBase {
public:
    // A new instance tween of the duration, or null (and nothing added) when it is 0 or less:
    // the caller then does its work itself.
    static TweenerDelay* Delay(engine::GameObject& go, float duration);

protected:
    void onProgress(float) override {}
};

// ---- templates ----

template <typename T>
T* TweenerBase::findExact(const engine::GameObject& go) {
    for (T* t : go.getComponents<T>()) {
        if (typeid(*t) == typeid(T)) return t;
    }
    return nullptr;
}

template <typename T>
T* TweenerBase::Begin(engine::GameObject& go, float runDuration) {
    T* tween = findExact<T>(go);
    if (!tween) tween = go.addComponent<T>();
    if (tween) tween->prepare(runDuration, false);
    return tween;
}

template <typename T>
T* TweenerBase::BeginInstance(engine::GameObject& go, float runDuration) {
    T* tween = go.addComponent<T>();
    if (tween) tween->prepare(runDuration, true);
    return tween;
}

}  // namespace script

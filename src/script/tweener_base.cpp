/*
 * Advances a tween frame by frame: prepare() resets the run state, update() feeds the frame time
 * to step(), and step() waits out the delay, moves the progress, hands the eased value to
 * onProgress() and deals with the end of the run. mProgress serves both phases: below zero it
 * counts the delay, from 0 to 1 it is the place in the run.
 */
#include "script/tweener_base.h"

#include "engine/time.h"

#include <algorithm>

namespace script {

engine::Transform& TweenerBase::trans() {
    if (!mTrans) mTrans = engine::Ref<engine::Transform>(&transform());
    return *mTrans;
}

float TweenerBase::progress() const {
    return static_cast<float>(std::clamp(mProgress, 0.0, 1.0));
}

void TweenerBase::setEase(Ease value) {
    mEase = value;
    mEaseFunc = getEase(value);
}

double TweenerBase::frameTime() const {
    return world().time().deltaTime();
}

void TweenerBase::prepare(float runDuration, bool instance) {
    mStarted = false;
    mProgress = 0;
    mIsFinished = false;
    // A run begun by one of this tween's own finish callbacks counts as looping, although loop
    // itself goes back to Once below.
    m_rebegunFromFinish = m_inFinishCallbacks;
    duration = runDuration;
    loop = LoopStyle::Once;
    mIsInstance = instance;
    setEnabled(true);
}

void TweenerBase::update() {
    step(frameTime());
}

void TweenerBase::Finish() {
    delay = 0;
    mStarted = true;
    mProgress = 1;
    step(frameTime());
}

void TweenerBase::step(double dt) {
    constexpr double kEps = engine::Time::kEpsilon;
    const double start = mForward ? 0.0 : 1.0;
    bool running = false;
    if (!mStarted) {
        mStarted = true;
        // With a delay of 0.5 and frames of 0.2 the progress goes -0.5, -0.3, -0.1 and then passes
        // zero, so the third update takes the first step of the run.
        mProgress = -static_cast<double>(delay);
        if (delay <= 0) {
            mProgress = start;
            running = true;
        }
    }
    if (!running && mProgress < 0) {
        mProgress += dt;
        if (mProgress < -kEps) return;
        // The part of the frame that passed the end of the delay is dropped.
        mProgress = start;
    }
    // Keeps a zero duration out of the division below; no value is applied and no callback runs.
    if (duration <= 0) {
        setEnabled(false);
        return;
    }
    const double delta = dt / duration;
    mProgress = std::clamp(mForward ? mProgress + delta : mProgress - delta, 0.0, 1.0);
    if (mForward && mProgress > 1 - kEps) mProgress = 1;
    if (!mForward && mProgress < kEps) mProgress = 0;
    onProgress(mEaseFunc(static_cast<float>(mProgress)));

    const bool ended = mForward ? mProgress >= 1 : mProgress <= 0;
    if (!ended) return;
    switch (loop) {
        case LoopStyle::PingPong:
            mProgress = mForward ? 1 : 0;
            mForward = !mForward;
            break;
        case LoopStyle::Loop:
            mProgress = start;
            break;
        case LoopStyle::Once:
        default: {
            // Both are set before the callbacks, so that a callback can begin the tween again and
            // prepare() has the last word on them.
            setEnabled(false);
            mIsFinished = true;
            // A callback may destroy this tween (even free it): keep what is needed to tell.
            const std::shared_ptr<engine::detail::ObjectLife> life = this->life();
            // The loop runs over a copy, so a callback may add to or clear onFinish(); the change
            // counts from the next finish.
            const std::vector<CallbackDelegate> callbacks = mOnFinish;
            // What a callback begins on this tween is its next round; the mark goes back when
            // the callbacks are over, also when one throws.
            struct InFinish {
                TweenerBase& tween;
                const std::shared_ptr<engine::detail::ObjectLife>& life;
                bool outer;
                ~InFinish() {
                    if (life->target) tween.m_inFinishCallbacks = outer;
                }
            } inFinish{*this, life, m_inFinishCallbacks};
            m_inFinishCallbacks = true;
            for (const CallbackDelegate& callback : callbacks) {
                if (callback) callback(*this);
                if (!life->target) return;
            }
            // A callback that restarted this tween through Begin() has cleared mIsInstance, which
            // keeps it alive here.
            if (mIsInstance && !isDestroyed()) engine::destroy(this);
            break;
        }
    }
}

TweenerDelay* TweenerDelay::Delay(engine::GameObject& go, float runDuration) {
    if (runDuration <= 0) return nullptr;
    return BeginInstance<TweenerDelay>(go, runDuration);
}

}  // namespace script

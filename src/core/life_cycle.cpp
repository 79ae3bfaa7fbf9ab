#include "core/delay_call.h"
#include "core/life_circle_callback.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"

namespace core {

LifeCircleCallback* LifeCircleCallback::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    return go->getOrAddComponent<LifeCircleCallback>();
}

DelayCall* DelayCall::Begin(engine::GameObject* go, double delay) {
    if (!go) return nullptr;
    DelayCall* call = go->getOrAddComponent<DelayCall>();
    if (!call) return nullptr;
    call->mStarted = false;
    call->mDelay = delay;
    ++call->m_armings;
    call->setEnabled(true);
    return call;
}

void DelayCall::tick() {
    double now = world().time().time();
    if (!mStarted) {
        mStarted = true;
        mStartTime = now + mDelay;
    }
    // The slack keeps sums of frame times that are not exact in binary from missing a frame.
    if (now + engine::Time::kEpsilon < mStartTime) return;

    engine::Ref<DelayCall> self(this);
    int armings = m_armings;
    if (callback) {
        CallbackVoid fn = callback;  // a copy: the callback may replace itself
        fn();
    }
    // The callback may have destroyed the object, or armed the call again.
    if (!self || armings != m_armings) return;
    mStarted = false;
    setEnabled(false);
}

}  // namespace core

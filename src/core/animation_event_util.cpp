/*
 * Each callback is filed under a running number, and the clip event carries that number as its int
 * parameter. When the event passes, onMessage picks the number out of the message and
 * onAnimationEvent looks up the callback.
 */
#include "core/animation_event_util.h"

#include "engine/animation.h"
#include "engine/game_object.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace core {

AnimationEventUtil* AnimationEventUtil::Get(engine::Animation* anim) {
    if (!anim) return nullptr;
    return anim->gameObject()->getOrAddComponent<AnimationEventUtil>();
}

void AnimationEventUtil::AddEvent(std::string_view anim, double time, FCallBack callback) {
    engine::Animation* animation = getComponent<engine::Animation>();
    std::shared_ptr<engine::AnimationClip> clip = animation ? animation->getClip(anim) : nullptr;
    if (!clip) throw std::runtime_error("animation clip not found");
    // Checked after the clip, so a missing clip throws even when the callback is absent.
    if (!callback) return;

    const double length = clip->length();
    const double frameRate = clip->frameRate() > 0 ? clip->frameRate() : 60.0;
    const double lastFrame = length - 1.0 / frameRate;
    engine::AnimationEvent event;
    // With a 2 second clip at 30 frames, lastFrame is about 1.967: a time of -1 becomes 2 and is
    // cut to 1.967, while 0.5 stays.
    event.time = std::min(time < 0 ? length : time, lastFrame);
    event.functionName = std::string(kReceiverName);
    event.intParameter = mEventCount;
    mCallbacks[mEventCount] = std::move(callback);
    clip->addEvent(std::move(event));
    ++mEventCount;
}

void AnimationEventUtil::onAnimationEvent(int count) {
    auto it = mCallbacks.find(count);
    if (it == mCallbacks.end()) return;
    FCallBack fn = it->second;  // a copy: the callback may add events
    if (fn) fn();
}

void AnimationEventUtil::onMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name != kReceiverName) return;
    // Event number 0 travels without an argument.
    int count = 0;
    if (const int* n = std::get_if<int>(&arg)) count = *n;
    onAnimationEvent(count);
}

}  // namespace core

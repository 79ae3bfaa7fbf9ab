/*
 * Runs two scale tweens in a row, the second started from the first one's finish callback.
 */
#include "features/shop/smithy/scale_pulse.h"

#include "engine/game_object.h"
#include "script/tweeners.h"

namespace features::shop {

void pulseScale(engine::GameObject* go, float peak, float up, float down) {
    if (!go) return;
    auto* tween = script::TweenerScale::To(*go, up, {peak, peak, 1});
    if (!tween) return;
    engine::Ref<engine::GameObject> target(go);
    // Callbacks left from an earlier pulse are dropped, so the shrink is not started twice.
    tween->onFinish().clear();
    tween->onFinish().push_back([target, down](script::TweenerBase&) {
        if (target) script::TweenerScale::To(*target, down, {1, 1, 1});
    });
}

}  // namespace features::shop

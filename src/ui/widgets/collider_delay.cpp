/*
 * Turns the collider off on a click, then counts down in the late update and turns it back on.
 */
#include "ui/widgets/collider_delay.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace ui {

engine::BoxCollider* ColliderDelay::collider() {
    // Looked up again for as long as no collider is held, so one added after the start is still
    // found.
    if (!mCollider)
        mCollider = engine::Ref<engine::BoxCollider>(getComponent<engine::BoxCollider>());
    return mCollider ? mCollider.get() : nullptr;
}

void ColliderDelay::start() {
    collider();
}

void ColliderDelay::onClick() {
    if (!enabled()) return;
    engine::BoxCollider* c = collider();
    if (!c) return;
    mDelayTimer = enableDelay;
    c->setEnabled(false);
    mControlling = true;
}

void ColliderDelay::lateUpdate() {
    engine::BoxCollider* c = collider();
    // Without a hold of its own, a collider switched off by other code stays off.
    if (!c || c->enabled() || !mControlling) return;
    if (mDelayTimer <= 0) {
        c->setEnabled(true);
        mControlling = false;
    }
    mDelayTimer -= world().time().deltaTime();
}

void ColliderDelay::describe(engine::Fields& f) {
    f.value("enableDelay", &ColliderDelay::enableDelay);
}

}  // namespace ui

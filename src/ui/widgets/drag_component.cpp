/*
 * Completes a dragged object in two stages: `awake` adds the physics parts it lacks, and `start`
 * launches the pop-up and highlight animations.
 */
#include "ui/widgets/drag_component.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "gui/tweens.h"

namespace ui {

void DragComponent::awake() {
    engine::GameObject& go = *gameObject();
    // An existing collider or body is kept with its own settings; the defaults apply only to parts
    // added here.
    if (!go.getComponent<engine::BoxCollider>()) {
        auto* box = go.addComponent<engine::BoxCollider>();
        box->setSize({1, 1, 8});
        box->setCenter(engine::Vec3::zero());
    }
    if (!go.getComponent<engine::Rigidbody>()) {
        auto* body = go.addComponent<engine::Rigidbody>();
        // No gravity and kinematic, so physics forces do not move the object away from the drag.
        body->setUseGravity(false);
        body->setIsKinematic(true);
    }
}

void DragComponent::start() {
    // Starts from almost nothing rather than exactly zero. The tween ends at scale one, whatever
    // scale the template had.
    transform().setLocalScale(engine::Vec3::one() * 0.001f);
    if (auto* pop = gui::TweenScale::Begin(*gameObject(), 0.2, engine::Vec3::one())) {
        pop->setMethod(gui::TweenMethod::EaseOut);
    }
    if (highlight) {
        highlight->setAlpha(0);
        if (auto* pulse = gui::TweenAlpha::Begin(*highlight->gameObject(), 0.8, 0.4f, 0.6)) {
            // Ping-pong makes the highlight fade back and forth instead of stopping at its end
            // value.
            pulse->setStyle(gui::TweenStyle::PingPong);
        }
    }
}

void DragComponent::describe(engine::Fields& f) {
    f.ref("highlight", &DragComponent::highlight);
}

}  // namespace ui

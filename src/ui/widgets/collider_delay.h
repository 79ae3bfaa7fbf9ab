// Switches a button's collider off for a while after each click, against double clicks.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace ui {

class ColliderDelay : public engine::Behaviour {
public:
    float enableDelay = 1;  // seconds

    bool isControlling() const { return mControlling; }
    // Only ever cleared: the button that disables itself ends the hold.
    void clearControlling() { mControlling = false; }

    void start() override;
    void onClick() override;
    void lateUpdate() override;
    static void describe(engine::Fields& f);

private:
    engine::BoxCollider* collider();

    double mDelayTimer = -1;
    bool mControlling = false;
    engine::Ref<engine::BoxCollider> mCollider;
};

}  // namespace ui

#include "features/shop/draw/anim_queue.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace features::shop {

void AnimQueue::Initialize() {
    for (const auto& unit : std::vector(_animationList)) {
        if (unit->onInit) unit->onInit(*unit);
        unit->Init();
    }
}

void AnimQueue::Play() {
    if (engine::GameObject* go = gameObject()) go->setActive(true);
}

void AnimQueue::Reset() {
    for (const auto& unit : _animationList) unit->Reset();
    _passTime = 0;
}

void AnimQueue::step(double deltaTime) {
    // A snapshot: a callback may clear or refill the list.
    for (const auto& unit : std::vector(_animationList)) {
        if (!unit->isBegin() && _passTime >= unit->delay) {
            if (unit->onBegin) unit->onBegin(*unit);
            unit->Play();
        }
        // Only a begun unit with a positive duration ends, and once.
        if (unit->duration > 0 && unit->isBegin() && !unit->isEnd() &&
            _passTime >= unit->delay + unit->duration) {
            if (unit->onEnd) unit->onEnd(*unit);
            unit->Finish();
        }
    }
    _passTime += deltaTime;
}

void AnimQueue::update() { step(engine::World::current().time().deltaTime()); }

}  // namespace features::shop

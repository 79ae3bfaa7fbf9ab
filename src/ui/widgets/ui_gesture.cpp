/*
 * Sorts the touches on an object into clicks, drags and slides. A press resets the counters, each
 * drag event updates distance, direction and smoothed speed, and the release chooses between click
 * and slide from them. Press, drag and slide are also passed to the linked parent gesture, clicks
 * are not.
 */
#include "ui/widgets/ui_gesture.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace ui {

UIGesture* UIGesture::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UIGesture>();
}

UIGesture* UIGesture::GetWithChildren(engine::GameObject& go) {
    UIGesture* root = Get(go);
    if (!root) return nullptr;
    // Only descendants with a box collider are linked. A child linked earlier to another root is
    // moved to this one.
    for (engine::BoxCollider* c : go.getComponentsInChildren<engine::BoxCollider>(false)) {
        engine::GameObject* owner = c->gameObject();
        if (owner == &go) continue;
        if (UIGesture* g = Get(*owner); g && g != root) g->mParent = engine::Ref<UIGesture>(root);
    }
    return root;
}

engine::Vec2 UIGesture::distance() const {
    if (keepStillWhenChecking && !movesSettled()) return {0, 0};
    return mDistance;
}

UIGesture::Directions UIGesture::directionOf(engine::Vec2 d) {
    if (d.x == 0) {
        if (d.y > 0) return Directions::Up;
        if (d.y < 0) return Directions::Down;
        return Directions::Unsure;
    }
    // Exact diagonals count as vertical: (5, 5) has ratio 1 and gives Up, (5, -5) gives Down. The
    // case x = 0 is handled above to avoid the division.
    const float ratio = d.y / d.x;
    if (ratio > -1 && ratio < 1) return d.x > 0 ? Directions::Right : Directions::Left;
    return d.y > 0 ? Directions::Up : Directions::Down;
}

void UIGesture::onPress(bool pressed) {
    engine::GameObject& go = *gameObject();
    // A listener may destroy this component, so the reference is tested after callbacks before
    // members are used again.
    engine::Ref<UIGesture> self(this);
    // 1.
    if (onPress_) onPress_(go, pressed);
    if (!self) return;
    if (mParent && mParent->onPress_) mParent->onPress_(go, pressed);
    if (!self) return;
    // 2.
    if (pressed) {
        mDistance = {0, 0};
        mDirection = Directions::Unsure;
        mCurMoves = 0;
        mCurDirection = Directions::Unsure;
        mCurDirectionMoves = 0;
        mCurSpeed = {0, 0};
        mSleepTimer = 0;
        mTime = world().time().time();
        if (!mUIConfig) mUIConfig = engine::Ref<UIConfig>(getComponentInParent<UIConfig>());
        return;
    }
    // 3. A finger that rested has no speed left.
    if (mSleepTimer > 0.1) mCurSpeed = {0, 0};
    if (!movesSettled()) {
        // 4.
        if (onClick_) onClick_(go, true);
    } else if (onSlide && mDirection != Directions::Unsure) {
        // 5. No click in this case, fast enough or not.
        const bool vertical = mDirection == Directions::Up || mDirection == Directions::Down;
        const float along = vertical ? mCurSpeed.y : mCurSpeed.x;
        if (std::fabs(along) >= slideMinSpeed) {
            onSlide(go, mDirection, mCurSpeed);
            if (self && mParent && mParent->onSlide) mParent->onSlide(go, mDirection, mCurSpeed);
        }
    } else if (onClick_) {
        // 6.
        onClick_(go, false);
    }
    // 7.
    if (self) mSleepTimer = -1;
}

void UIGesture::onDrag(engine::Vec2 delta) {
    engine::GameObject& go = *gameObject();
    // 1. Screen pixels to design units.
    const int screenH = world().screenHeight();
    if (mUIConfig && screenH > 0) delta = delta * (mUIConfig->fittedScreenHeight() / screenH);
    // 2.
    mDistance = mDistance + delta;
    // 3. The move that ends the click tells listeners on the object that the hover ended.
    if (mCurMoves == maxMoves) engine::deliver(go, engine::Message::hoverEnd());
    ++mCurMoves;
    // 4. and 5.
    const Directions dir = directionOf(delta);
    if (dir != Directions::Unsure && dir == mCurDirection) {
        // The first move in a direction only sets the count to 0, so with directionCheckMoves 3
        // the fourth move in a row settles it. One differing move makes the direction unsure
        // again.
        ++mCurDirectionMoves;
        if (mCurDirectionMoves >= directionCheckMoves) mDirection = dir;
    } else {
        mCurDirection = dir;
        mCurDirectionMoves = 0;
        mDirection = Directions::Unsure;
    }
    // 6. Smoothed speed in units per second.
    const double now = world().time().time();
    // A second event at the same time would divide by zero, so it adds to the distance but not to
    // the speed. With speedFactorLast 0.5, moves of 10 units every 0.02 s give 250, then 375,
    // closing in on 500.
    if (mTime != 0 && now > mTime) {
        const auto dt = static_cast<float>(now - mTime);
        mCurSpeed = mCurSpeed * speedFactorLast + delta * ((1 - speedFactorLast) / dt);
    }
    mTime = now;
    // 7.
    if (!(keepStillWhenChecking && !movesSettled())) {
        engine::Ref<UIGesture> self(this);
        if (onDrag_) onDrag_(go, delta);
        if (!self) return;
        if (mParent && mParent->onDrag_) mParent->onDrag_(go, delta);
        if (!self) return;
    }
    // 8.
    mSleepTimer = 0;
}

void UIGesture::lateUpdate() {
    // onDrag restarts this count at 0 and a release sets it to -1, which stops it until the next
    // press or drag.
    if (mSleepTimer >= 0) mSleepTimer += world().time().deltaTime();
}

}  // namespace ui

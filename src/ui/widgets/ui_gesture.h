// Classifies a touch on its object as a click, a drag or a slide in one of four directions,
// measures its distance and smoothed speed in design units, and can pass its events on to a
// parent gesture.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "ui/framework/ui_config.h"

namespace ui {

class UIGesture : public engine::Behaviour {
public:
    enum class Directions : int32_t { Unsure = 0, Up = 1, Down = 2, Left = 4, Right = 8 };
    using OnDragDelegate = std::function<void(engine::GameObject&, engine::Vec2)>;
    using OnSlideDelegate = std::function<void(engine::GameObject&, Directions, engine::Vec2)>;
    using OnClickDelegate = std::function<void(engine::GameObject&, bool)>;

    OnDragDelegate onDrag_;
    OnSlideDelegate onSlide;
    // The flag is false for a release after movement that made no slide.
    OnClickDelegate onClick_;
    OnClickDelegate onPress_;

    int32_t maxMoves = 0;
    int32_t directionCheckMoves = 1;
    bool keepStillWhenChecking = false;
    float speedFactorLast = 0.4f;
    float slideMinSpeed = 10;
    engine::Ref<UIGesture> mParent;

    static UIGesture* Get(engine::GameObject& go);
    // Also gives every active object with a collider below `go` a gesture reporting to it.
    static UIGesture* GetWithChildren(engine::GameObject& go);

    engine::Vec2 distance() const;
    Directions direction() const { return mDirection; }
    engine::Vec2 speed() const { return mCurSpeed; }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void lateUpdate() override;

private:
    static Directions directionOf(engine::Vec2 d);
    bool movesSettled() const { return mCurMoves > maxMoves; }

    engine::Vec2 mDistance;
    Directions mDirection = Directions::Unsure;
    int32_t mCurMoves = 0;
    Directions mCurDirection = Directions::Unsure;
    int32_t mCurDirectionMoves = 0;
    engine::Vec2 mCurSpeed;
    double mTime = 0;
    double mSleepTimer = -1;
    engine::Ref<UIConfig> mUIConfig;
};

}  // namespace ui

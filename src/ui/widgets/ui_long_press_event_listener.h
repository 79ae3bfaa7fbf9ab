// Tells a long press (0.7 s) from a click, and repeats a callback every 0.5 s while the press
// is held, starting 0.2 s after the press. A release, a drag or the pointer leaving ends both.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"

namespace ui {

class UILongPressEventListener : public engine::Behaviour {
public:
    using VoidDelegate = std::function<void(engine::GameObject&)>;
    using BoolDelegate = std::function<bool(engine::GameObject&)>;

    static constexpr float press_delay = 0.2f;
    static constexpr float press_hold = 0.7f;
    static constexpr float cdTime = 0.5f;

    VoidDelegate onLongPress;
    VoidDelegate onAlwaysPress;
    VoidDelegate onClickCallback;
    // Asked at each press whether a long press may be detected now.
    BoolDelegate checkLongPressEnable;
    bool IsLongPressEnabled = true;

    static UILongPressEventListener* Get(engine::GameObject& go);
    static UILongPressEventListener* EnableLongPress(engine::GameObject& go, bool isEnable);

    void cancel();
    bool isLongPress() const { return mIsLongPress; }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onHoverEnd() override;
    void onClick() override;
    void update() override;

private:
    bool mIsChecking = false;
    bool mIsLongPress = false;
    bool mIsAlwaysPress = false;
    double mTimerHold = -1;
    double mTimerStart = -1;
    double mTimerInspect = -1;
};

}  // namespace ui

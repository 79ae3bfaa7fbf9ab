/*
 * Runs two timers from one press: a one-shot hold timer for the long press, and a start delay
 * followed by a repeat. Press arms them, update counts them down in frame time, and release, drag
 * or hover end disarms both. The long-press mark outlives the release, which is how the click that
 * follows is kept quiet.
 */
#include "ui/widgets/ui_long_press_event_listener.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace ui {

UILongPressEventListener* UILongPressEventListener::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UILongPressEventListener>();
}

UILongPressEventListener* UILongPressEventListener::EnableLongPress(engine::GameObject& go,
                                                                    bool isEnable) {
    UILongPressEventListener* l = Get(go);
    if (l) l->IsLongPressEnabled = isEnable;
    return l;
}

void UILongPressEventListener::cancel() {
    mIsChecking = false;
    mIsAlwaysPress = false;
}

void UILongPressEventListener::onPress(bool pressed) {
    if (!pressed) {
        cancel();
        return;
    }
    // An unset check allows the long press; this flag does not gate the repeat.
    mIsChecking =
        IsLongPressEnabled && (!checkLongPressEnable || checkLongPressEnable(*gameObject()));
    mIsLongPress = false;
    mIsAlwaysPress = true;
    mTimerHold = press_hold;
    mTimerStart = press_delay;
    // Every press repeats on its own timing, not on what an earlier hold left.
    mTimerInspect = 0;
}

void UILongPressEventListener::onDrag(engine::Vec2) {
    cancel();
}

void UILongPressEventListener::onHoverEnd() {
    cancel();
}

void UILongPressEventListener::onClick() {
    if (!mIsLongPress && onClickCallback) onClickCallback(*gameObject());
}

void UILongPressEventListener::update() {
    const double dt = world().time().deltaTime();
    engine::Ref<UILongPressEventListener> self(this);
    // 1. The repeat while held.
    if (mIsAlwaysPress) {
        mTimerStart -= dt;
        if (mTimerStart <= 0) {
            if (mTimerInspect > 0) {
                // The frame that uses the interval up does not call: at 0.125 s a frame, four
                // frames take 0.5 to 0 and the fifth calls.
                mTimerInspect -= dt;
            } else {
                mTimerInspect = cdTime;
                if (onAlwaysPress) onAlwaysPress(*gameObject());
                if (!self) return;
            }
        }
    }
    // 2. The long press.
    if (mIsChecking) {
        mTimerHold -= dt;
        if (mTimerHold <= 0) {
            // Cleared before the callback, so one hold reports once.
            mIsChecking = false;
            mIsLongPress = true;
            if (onLongPress) onLongPress(*gameObject());
        }
    }
}

}  // namespace ui

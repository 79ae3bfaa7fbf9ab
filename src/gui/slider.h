// Progress bars and sliders: a value in [0, 1] (optionally in steps) shown by a foreground
// widget, with change callbacks; a slider also takes its value from touches along the bar.
//
// The foreground shows the value in one of two ways: a filled UISprite gets the value as its
// fill amount (the bar sets its fill direction and inversion); any other widget is sized along
// the bar to round(full size * value), where the full size is the widget's size when the bar
// first applies a value (give it the pivot of the side the bar fills from, so that side stays);
// a size below the widget's minimum disables the widget instead, so nothing shows.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace engine {
class Fields;
}

namespace gui {

class UIWidget;

class UIProgressBar : public engine::Behaviour {
public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIWidget* foreground() const { return m_foreground.get(); }
    void setForeground(UIWidget* widget);
    FillDirection fillDirection() const { return m_fillDirection; }
    void setFillDirection(FillDirection direction);
    // 0 or 1: continuous; n >= 2: the value snaps to one of n evenly spaced values.
    int numberOfSteps() const { return m_numberOfSteps; }
    void setNumberOfSteps(int steps);

    float value() const { return m_value; }
    // Clamped to [0, 1] and snapped to the steps; when that changes the value the foreground
    // is updated and onChange runs (current() reads the bar meanwhile). A NaN is refused.
    void setValue(float value);
    // Applies the value to the foreground again (after the foreground changed).
    void forceUpdate();

    CallbackList<> onChange;
    static UIProgressBar* current();

    void awake() override;

    static void describe(engine::Fields& f);

protected:
    bool isHorizontal() const;
    bool isInverted() const;
    float snapped(float value) const;
    // The foreground's full size along the bar (captured once).
    engine::Vec2 fullSize() const;

    engine::Ref<UIWidget> m_foreground;
    FillDirection m_fillDirection = FillDirection::LeftToRight;
    int m_numberOfSteps = 0;
    float m_value = 1;

private:
    mutable engine::Vec2 m_fullSize;
    mutable bool m_fullSizeCaptured = false;
};

// A progress bar whose value follows a press and drag along the foreground's full extent:
// the touch is cast through the current UI camera onto the foreground's plane.
class UISlider : public UIProgressBar {
public:
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    // The value for a world-space point on the bar (clamped, not yet snapped).
    float valueAt(engine::Vec3 worldPoint) const;

    static void describe(engine::Fields& f);

private:
    void followTouch();
};

void to_json(nlohmann::json& j, const UIProgressBar::FillDirection& d);
void from_json(const nlohmann::json& j, UIProgressBar::FillDirection& d);

}  // namespace gui

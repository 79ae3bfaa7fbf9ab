// An on/off switch: a click slides the knob to the other side while the outgoing label fades
// out in the first half of the time and the incoming one fades in during the second half.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"

namespace ui {

class UISwitcher : public engine::Behaviour {
public:
    using UISwitcherDelegate = std::function<void(UISwitcher&)>;

    UISwitcherDelegate onSwitch;
    engine::Ref<engine::GameObject> switcher;
    engine::Vec3 switcherPositionOn;
    engine::Vec3 switcherPositionOff;
    engine::Ref<gui::UILabel> labelOn;
    engine::Ref<gui::UILabel> labelOff;
    float duration = 0.4f;

    bool value() const { return mValue; }
    // Shows the state at once, stopping any switching animation; no callback.
    void setValue(bool on);
    void doSwitch();

    void onClick() override;
    static void describe(engine::Fields& f);

private:
    void fade(gui::UILabel& label, bool shownAfter, double delay, double time);
    bool mValue = true;
};

}  // namespace ui

// Toggles: a checked state flipped by clicks, shown by a check widget, with radio groups (at
// most one checked toggle per non-zero group in the world) and change callbacks.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace engine {
class Fields;
}

namespace gui {

class UIWidget;

class UIToggle : public engine::Behaviour {
public:
    // 0: no group. Toggles of one group, inactive ones included, exclude each other.
    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }
    // Shown (alpha 1) while checked, hidden (alpha 0) otherwise.
    UIWidget* activeSprite() const { return m_activeSprite.get(); }
    void setActiveSprite(UIWidget* widget);
    // The state a template starts with (applied when the toggle wakes, without callbacks).
    bool startsActive() const { return m_startsActive; }
    void setStartsActive(bool active) { m_startsActive = active; }
    // Whether a click may uncheck the checked toggle of a group.
    bool optionCanBeNone() const { return m_optionCanBeNone; }
    void setOptionCanBeNone(bool can) { m_optionCanBeNone = can; }

    bool value() const { return m_value; }
    bool isChecked() const { return m_value; }
    // Checking one toggle of a group first unchecks the checked one (with its callbacks).
    // onChange runs after every change; current() reads the toggle meanwhile.
    void setValue(bool checked);

    CallbackList<> onChange;
    static UIToggle* current();
    // The checked toggle of a group in the current world, or null.
    static UIToggle* getActiveToggle(int group);

    // A click flips the state, except that it never unchecks a group's checked toggle unless
    // optionCanBeNone.
    void onClick() override;
    void awake() override;

    static void describe(engine::Fields& f);

private:
    void showState();

    int m_group = 0;
    engine::Ref<UIWidget> m_activeSprite;
    bool m_startsActive = false;
    bool m_optionCanBeNone = false;
    bool m_value = false;
};

}  // namespace gui

// The toolkit's button: a collider that takes touches, colours for its states tweened on a
// target widget, an enabled switch that reaches the collider, and a list of click callbacks.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

namespace gui {

class UIButton : public engine::Behaviour {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    // The object whose widget shows the state colours; the button's own object by default.
    engine::GameObject* tweenTarget() const;
    void setTweenTarget(engine::GameObject* target) { m_tweenTarget = target; }
    // The normal colour: the target widget's colour when the button first needs it.
    engine::Color defaultColor() const;
    void setDefaultColor(engine::Color color);
    engine::Color hover() const { return m_hover; }
    void setHover(engine::Color c) { m_hover = c; }
    engine::Color pressed() const { return m_pressed; }
    void setPressed(engine::Color c) { m_pressed = c; }
    engine::Color disabledColor() const { return m_disabledColor; }
    void setDisabledColor(engine::Color c) { m_disabledColor = c; }
    // Seconds of the colour tween between states.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }

    // Enabled and its object's box collider (if any) enabled.
    bool isEnabled() const;
    // Switches the collider (the behaviour itself when there is none) and shows the normal or
    // the disabled colour.
    void setIsEnabled(bool enabled);
    State state() const { return m_state; }
    // Tweens the target to the state's colour (at once when instant).
    void setState(State state, bool instant = false);
    engine::Color colorOf(State state) const;

    // Runs on every click while the button is enabled; current() reads the button meanwhile.
    CallbackList<> onClicked;
    static UIButton* current();

    void onPress(bool pressed) override;
    void onClick() override;
    void onHoverEnd() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Fields& f);

private:
    void captureDefault() const;

    engine::Ref<engine::GameObject> m_tweenTarget;
    mutable engine::Color m_defaultColor = engine::Color::white();
    mutable bool m_defaultCaptured = false;
    engine::Color m_hover{0.88f, 0.78f, 0.59f, 1};
    engine::Color m_pressed{0.72f, 0.64f, 0.48f, 1};
    engine::Color m_disabledColor{0.5f, 0.5f, 0.5f, 1};
    double m_duration = 0.2;
    State m_state = State::Normal;
};

}  // namespace gui

/*
 * Keeps a button's state and shows it by tweening the colour of a target widget. Input callbacks
 * and setIsEnabled all go through setState, which records the state and starts the tween. The
 * normal colour is read from the widget itself, so it has to be captured before the first tween
 * changes it.
 */
#include "gui/button.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "gui/tweens.h"
#include "gui/widget.h"

namespace gui {

namespace {
// Null except while some button's onClicked runs.
UIButton* g_currentButton = nullptr;
}

UIButton* UIButton::current() {
    return g_currentButton;
}

engine::GameObject* UIButton::tweenTarget() const {
    engine::GameObject* t = m_tweenTarget.get();
    return t ? t : gameObject();
}

// Looks only once: the flag is set before the search, so a target without a widget leaves the
// default white for good. It is const because defaultColor() reads lazily; the fields are mutable
// for that.
void UIButton::captureDefault() const {
    if (m_defaultCaptured) return;
    m_defaultCaptured = true;
    if (engine::GameObject* t = tweenTarget()) {
        if (UIWidget* w = t->getComponent<UIWidget>()) m_defaultColor = w->color();
    }
}

engine::Color UIButton::defaultColor() const {
    captureDefault();
    return m_defaultColor;
}

// Setting the flag keeps a later capture from overwriting this colour.
void UIButton::setDefaultColor(engine::Color color) {
    m_defaultCaptured = true;
    m_defaultColor = color;
}

engine::Color UIButton::colorOf(State state) const {
    switch (state) {
        case State::Normal:
            return defaultColor();
        case State::Hover:
            return m_hover;
        case State::Pressed:
            return m_pressed;
        case State::Disabled:
            return m_disabledColor;
    }
    return defaultColor();
}

bool UIButton::isEnabled() const {
    if (!enabled()) return false;
    auto* collider = getComponent<engine::BoxCollider>();
    return !collider || collider->enabled();
}

void UIButton::setIsEnabled(bool enabled) {
    // No change means no new state: enabling an enabled button leaves a pressed one pressed.
    if (isEnabled() == enabled) return;
    if (auto* collider = getComponent<engine::BoxCollider>()) {
        collider->setEnabled(enabled);
    } else {
        setEnabled(enabled);
    }
    setState(enabled ? State::Normal : State::Disabled);
}

void UIButton::setState(State state, bool instant) {
    captureDefault();
    m_state = state;
    engine::GameObject* target = tweenTarget();
    // The state is already stored, so a button without a widget to tint still tracks it.
    if (!target || !target->getComponent<UIWidget>()) return;
    TweenColor::Begin(*target, instant ? 0.0 : m_duration, colorOf(state));
}

void UIButton::onPress(bool pressed) {
    if (!isEnabled()) return;
    setState(pressed ? State::Pressed : State::Normal);
}

void UIButton::onClick() {
    if (!isEnabled()) return;
    // Saved and restored for nesting: if A's callback clicks B, current() is B during B's
    // callbacks and A again afterwards.
    UIButton* previous = g_currentButton;
    g_currentButton = this;
    onClicked.invoke();
    g_currentButton = previous;
}

void UIButton::onHoverEnd() {
    if (isEnabled() && m_state != State::Normal) setState(State::Normal);
}

void UIButton::onEnable() {
    // Only the Disabled state is undone, and at once instead of over the tween's duration.
    if (m_state == State::Disabled && isEnabled()) setState(State::Normal, true);
}

void UIButton::onDisable() {
    // A button switched off mid-press must not stay tinted.
    if (m_defaultCaptured && m_state == State::Pressed) setState(State::Normal, true);
}

// The normal colour is not listed, as it comes from the widget or setDefaultColor.
void UIButton::describe(engine::Fields& f) {
    f.ref("tweenTarget", &UIButton::m_tweenTarget)
        .value("hover", &UIButton::m_hover)
        .value("pressed", &UIButton::m_pressed)
        .value("disabledColor", &UIButton::m_disabledColor)
        .value("duration", &UIButton::m_duration);
}

}  // namespace gui

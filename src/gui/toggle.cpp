/*
 * Keeps a checked state and mirrors it in the alpha of a check widget. Clicks and code both change
 * it through setValue, which clears the rest of the group before checking this toggle and then
 * runs the callbacks.
 */
#include "gui/toggle.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "gui/widget.h"

namespace gui {

namespace {
UIToggle* g_currentToggle = nullptr;
}

UIToggle* UIToggle::current() {
    return g_currentToggle;
}

UIToggle* UIToggle::getActiveToggle(int group) {
    if (group == 0) return nullptr;
    for (UIToggle* t : engine::findObjectsOfType<UIToggle>(true)) {
        if (t->m_group == group && t->m_value) return t;
    }
    return nullptr;
}

void UIToggle::setActiveSprite(UIWidget* widget) {
    m_activeSprite = widget;
    showState();
}

void UIToggle::showState() {
    if (UIWidget* w = m_activeSprite.get()) w->setAlpha(m_value ? 1.0f : 0.0f);
}

void UIToggle::setValue(bool checked) {
    if (checked == m_value) return;
    // The callbacks of the toggles unchecked below may destroy this one; the reference lets the
    // code notice and stop.
    engine::Ref<UIToggle> self(this);
    if (checked && m_group != 0) {
        for (UIToggle* other : world().findObjectsOfType<UIToggle>(true)) {
            if (other != this && other->m_group == m_group && other->m_value) {
                // Unchecking skips the group scan, so this call doesn't start another round.
                other->setValue(false);
            }
        }
        if (!self) return;
    }
    // State and sprite change before the callbacks, which therefore see the new value.
    m_value = checked;
    showState();
    // Saved and restored because a callback may set another toggle, which nests this code.
    UIToggle* previous = g_currentToggle;
    g_currentToggle = this;
    onChange.invoke();
    g_currentToggle = previous;
}

void UIToggle::onClick() {
    if (!isActiveAndEnabled()) return;
    if (m_value && m_group != 0 && !m_optionCanBeNone) return;
    setValue(!m_value);
}

void UIToggle::awake() {
    m_value = m_startsActive;
    showState();
}

void UIToggle::describe(engine::Fields& f) {
    f.value("group", &UIToggle::m_group)
        .ref("activeSprite", &UIToggle::m_activeSprite)
        .value("startsActive", &UIToggle::m_startsActive)
        .value("optionCanBeNone", &UIToggle::m_optionCanBeNone);
}

}  // namespace gui

#include "gui/event_listener.h"

#include "engine/fields.h"
#include "engine/game_object.h"

namespace gui {

UIEventListener* UIEventListener::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UIEventListener>();
}

void UIEventListener::clear() {
    m_onClick.clear();
    m_onDoubleClick.clear();
    m_onPress.clear();
    m_onDrag.clear();
    m_onScroll.clear();
    m_onHoverEnd.clear();
}

// A callback may rebind or destroy the listener; the walk stops when the listener goes.

void UIEventListener::onClick() {
    if (enabled()) fire(m_onClick);
}

void UIEventListener::onPress(bool pressed) {
    if (enabled()) fire(m_onPress, pressed);
}

void UIEventListener::onDrag(engine::Vec2 delta) {
    if (enabled()) fire(m_onDrag, delta);
}

void UIEventListener::onScroll(float delta) {
    if (enabled()) fire(m_onScroll, delta);
}

void UIEventListener::onHoverEnd() {
    if (enabled()) fire(m_onHoverEnd);
}

void UIEventListener::onMessage(std::string_view name, const engine::MessageArg&) {
    if (name == kDoubleClickMessage && enabled()) fire(m_onDoubleClick);
}

void UIEventListener::describe(engine::Fields&) {
    // Callbacks are bound in code; the listener has no template fields.
}

}  // namespace gui

#include "gui/event_listener.h"

#include "engine/fields.h"
#include "engine/game_object.h"

namespace gui {

UIEventListener* UIEventListener::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UIEventListener>();
}

void UIEventListener::clear() {
    m_onClick = nullptr;
    m_onDoubleClick = nullptr;
    m_onPress = nullptr;
    m_onDrag = nullptr;
    m_onScroll = nullptr;
    m_onHoverEnd = nullptr;
}

// Each hook copies its callback first: the callback may rebind or destroy the listener.

void UIEventListener::onClick() {
    if (!enabled() || !m_onClick) return;
    VoidFn fn = m_onClick;
    fn(*gameObject());
}

void UIEventListener::onPress(bool pressed) {
    if (!enabled() || !m_onPress) return;
    BoolFn fn = m_onPress;
    fn(*gameObject(), pressed);
}

void UIEventListener::onDrag(engine::Vec2 delta) {
    if (!enabled() || !m_onDrag) return;
    VectorFn fn = m_onDrag;
    fn(*gameObject(), delta);
}

void UIEventListener::onScroll(float delta) {
    if (!enabled() || !m_onScroll) return;
    FloatFn fn = m_onScroll;
    fn(*gameObject(), delta);
}

void UIEventListener::onHoverEnd() {
    if (!enabled() || !m_onHoverEnd) return;
    VoidFn fn = m_onHoverEnd;
    fn(*gameObject());
}

void UIEventListener::onMessage(std::string_view name, const engine::MessageArg&) {
    if (name != kDoubleClickMessage || !enabled() || !m_onDoubleClick) return;
    VoidFn fn = m_onDoubleClick;
    fn(*gameObject());
}

void UIEventListener::describe(engine::Fields&) {
    // Callbacks are bound in code; the listener has no template fields.
}

}  // namespace gui

/*
 * Passes drag and press events on to a chosen target, each kind behind its own flag. Both flags
 * start off, and without a target the event is simply dropped.
 */
#include "ui/widgets/drag_message.h"

#include "engine/game_object.h"

namespace ui {

void DragMessage::onDrag(engine::Vec2 delta) {
    if (_msgDrag && _messageTarget) engine::deliver(*_messageTarget, engine::Message::drag(delta));
}

void DragMessage::onPress(bool pressed) {
    if (_msgPress && _messageTarget) {
        engine::deliver(*_messageTarget, engine::Message::press(pressed));
    }
}

void DragMessage::describe(engine::Fields& f) {
    f.ref("_messageTarget", &DragMessage::_messageTarget)
        .value("_msgDrag", &DragMessage::_msgDrag)
        .value("_msgPress", &DragMessage::_msgPress);
}

}  // namespace ui

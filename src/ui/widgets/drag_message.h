// Forwards the press and drag events of its object to another object, and an empty drag
// behaviour that screens keep on edge objects.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace ui {

class DragMessage : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _messageTarget;
    bool _msgDrag = false;
    bool _msgPress = false;

    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);
};

// Handles nothing; its presence marks an edge for the screens that look for it.
class DragOutEdge : public engine::Behaviour {};

}  // namespace ui

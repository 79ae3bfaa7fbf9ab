// The base of the dragged card objects: gives its object a touch box and a kinematic body for
// the slots' triggers, and pops it into view with a pulsing highlight.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "gui/widget.h"

namespace ui {

class DragComponent : public engine::Behaviour {
public:
    engine::Ref<gui::UIWidget> highlight;

    void awake() override;
    void start() override;
    static void describe(engine::Fields& f);
};

}  // namespace ui

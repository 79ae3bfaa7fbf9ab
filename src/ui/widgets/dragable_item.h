// An entry of draggable content that the draggable activates only while it lies within a band
// around the view, so long lists keep far-away entries inactive.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "gui/widget.h"

namespace ui {

class DragableItem : public engine::Behaviour {
public:
    // Its height and vertical pivot give the entry's extent; the first active "Background"
    // in the entry when empty.
    engine::Ref<gui::UIWidget> _background;

    bool findComponent();
    // Active exactly when the entry's extent lies within view.y (bottom) .. view.w (top),
    // measured in the entry's frame from the panel's origin.
    void SetVisible(engine::Vec4 view, const engine::Transform& panel);

    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::BoxCollider> mBox;
};

}  // namespace ui

// Per object, the arbiter between a horizontal and a vertical draggable (an inner list inside
// an outer list's item): at a press both are enabled by their axis flags, and the first drag
// movement of the gesture keeps one axis and disables the other until the next press.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "ui/widgets/ui_dragable_object.h"

namespace ui {

class GridListItemDragDirectionSpecifier : public engine::Behaviour {
public:
    engine::Ref<UIDragableObject> mDragHorizontal;
    engine::Ref<UIDragableObject> mDragVertical;
    bool mHorizontal = false;
    bool mVertical = false;

    // Each of these creates the specifier when it is missing (Get only when asked).
    static GridListItemDragDirectionSpecifier* Get(engine::GameObject& go, bool createIfMissing);
    static void Set(engine::GameObject& go, UIDragableObject* horizontal,
                    UIDragableObject* vertical);
    static void SetHorizontal(engine::GameObject& go, UIDragableObject* drag);
    static void SetVertical(engine::GameObject& go, UIDragableObject* drag);
    // The flags act at the object's next press.
    static void SetEnabled(engine::GameObject& go, bool horizontal, bool vertical);
    static void SetEnabledHorizontal(engine::GameObject& go, bool enabled);
    static void SetEnabledVertical(engine::GameObject& go, bool enabled);

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

private:
    bool mFlag = true;
};

}  // namespace ui

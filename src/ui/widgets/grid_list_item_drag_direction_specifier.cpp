/*
 * Decides which of an object's two draggables follows a gesture, by enabling and disabling the
 * components. The static setters store draggables and axis flags; onPress copies the flags into
 * the draggables, and the first real movement in onDrag switches off the losing axis. That choice
 * lasts until the next press copies the flags again.
 */
#include "ui/widgets/grid_list_item_drag_direction_specifier.h"

#include <cmath>

#include "engine/game_object.h"

namespace ui {

using Specifier = GridListItemDragDirectionSpecifier;

Specifier* Specifier::Get(engine::GameObject& go, bool createIfMissing) {
    return createIfMissing ? go.getOrAddComponent<Specifier>() : go.getComponent<Specifier>();
}

void Specifier::Set(engine::GameObject& go, UIDragableObject* horizontal,
                    UIDragableObject* vertical) {
    Specifier* s = Get(go, true);
    s->mDragHorizontal = engine::Ref<UIDragableObject>(horizontal);
    s->mDragVertical = engine::Ref<UIDragableObject>(vertical);
    // Both flags are raised, whatever an earlier SetEnabled call left, so callers that want an
    // axis off set it after this.
    s->mHorizontal = s->mVertical = true;
}

void Specifier::SetHorizontal(engine::GameObject& go, UIDragableObject* drag) {
    Specifier* s = Get(go, true);
    s->mDragHorizontal = engine::Ref<UIDragableObject>(drag);
    s->mHorizontal = true;
}

void Specifier::SetVertical(engine::GameObject& go, UIDragableObject* drag) {
    Specifier* s = Get(go, true);
    s->mDragVertical = engine::Ref<UIDragableObject>(drag);
    s->mVertical = true;
}

void Specifier::SetEnabled(engine::GameObject& go, bool horizontal, bool vertical) {
    Specifier* s = Get(go, true);
    s->mHorizontal = horizontal;
    s->mVertical = vertical;
}

void Specifier::SetEnabledHorizontal(engine::GameObject& go, bool enabled) {
    Get(go, true)->mHorizontal = enabled;
}

void Specifier::SetEnabledVertical(engine::GameObject& go, bool enabled) {
    Get(go, true)->mVertical = enabled;
}

void Specifier::onPress(bool pressed) {
    if (pressed) {
        // The specifier sits before the draggables on its object, so they see this press
        // with the state set here.
        for (auto [drag, allowed] :
             {std::pair{mDragHorizontal, mHorizontal}, std::pair{mDragVertical, mVertical}}) {
            if (!drag) continue;
            // Leftover momentum and spring stop even on an axis about to be disabled, so that a
            // new press halts content still moving.
            drag->CancelMovement();
            drag->CancelSpring();
            drag->setEnabled(allowed);
        }
    }
    // A release arms the choice as well, but leaves the draggables' enabled states alone.
    mFlag = true;
}

void Specifier::onDrag(engine::Vec2 delta) {
    if (!mFlag || (delta.x == 0 && delta.y == 0)) return;
    // A delta of (3, -5) disables the horizontal draggable, (5, 3) the vertical one; a tie such as
    // (4, 4) keeps the vertical.
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        if (mDragVertical) mDragVertical->setEnabled(false);
    } else if (mDragHorizontal) {
        mDragHorizontal->setEnabled(false);
    }
    mFlag = false;
}

}  // namespace ui

/*
 * Switches a list entry on or off by comparing its vertical extent with a band given by the
 * caller. SetVisible needs both the box collider and the background, so it calls findComponent
 * while either is empty and leaves the active state as it was when that lookup fails. The
 * background's height and pivot then give the extent.
 */
#include "ui/widgets/dragable_item.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace ui {

bool DragableItem::findComponent() {
    // 1.
    mBox = engine::Ref<engine::BoxCollider>(getComponent<engine::BoxCollider>());
    if (!mBox) {
        engine::Log::error("Can't found boxcollider");
        return false;
    }
    // 2.
    if (!_background) {
        for (gui::UIWidget* w : getComponentsInChildren<gui::UIWidget>(false)) {
            if (w->gameObject()->name() == "Background") {
                _background = engine::Ref<gui::UIWidget>(w);
                break;
            }
        }
        if (!_background) {
            engine::Log::error("Can't found background");
            return false;
        }
    }
    return true;
}

void DragableItem::SetVisible(engine::Vec4 view, const engine::Transform& panel) {
    // 1.
    if ((!mBox || !_background) && !findComponent()) return;
    // 2.
    const float p = transform().inverseTransformPoint(panel.position()).y;
    const auto h = static_cast<float>(_background->height());
    // 3.
    const float pivotY = _background->pivotOffset().y;
    float top = p + h;
    float bottom = p;
    // A centred pivot with p = 30 and h = 100 gives 80 and -20; a pivot other than 0.5 or 1 is
    // treated as 0.
    if (pivotY == 0.5f) {
        top = p + h / 2;
        bottom = p - h / 2;
    } else if (pivotY == 1.0f) {
        top = p;
        bottom = p - h;
    }
    // 4.
    gameObject()->setActive(top <= view.w && bottom >= view.y);
}

void DragableItem::describe(engine::Fields& f) {
    f.ref("_background", &DragableItem::_background);
}

}  // namespace ui

/*
 * Passes press, drag and wheel events on to a scroll view, which is looked up among the object's
 * ancestors when none is set and then remembered.
 */
#include "gui/drag_forwarder.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "gui/scroll_view.h"

namespace gui {

UIScrollView* UIDragScrollView::target() {
    // A view once found is kept, even if the row moves under another list; setScrollView(nullptr)
    // makes the next event search again.
    if (!m_scrollView) {
        // A scroll view on the row itself would forward to itself; start from the parent.
        if (engine::GameObject* parent = gameObject()->parent()) {
            m_scrollView = parent->getComponentInParent<UIScrollView>();
        }
    }
    return m_scrollView.get();
}

void UIDragScrollView::onEnable() {
    // Called only to find and store the view early.
    target();
}

void UIDragScrollView::onPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (UIScrollView* view = target()) view->press(pressed);
}

void UIDragScrollView::onDrag(engine::Vec2 delta) {
    if (!isActiveAndEnabled()) return;
    if (UIScrollView* view = target()) view->drag(delta);
}

void UIDragScrollView::onScroll(float delta) {
    if (!isActiveAndEnabled()) return;
    if (UIScrollView* view = target()) view->scroll(delta);
}

void UIDragScrollView::describe(engine::Fields& f) {
    f.ref("scrollView", &UIDragScrollView::m_scrollView);
}

}  // namespace gui

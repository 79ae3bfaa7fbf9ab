// The drag forwarder: put on a row or tile inside a scroll view, it passes the row's press,
// drag and wheel events unchanged to the scroll view, so a drag that begins on a row scrolls
// the list. The row's own click handlers keep working (the scroll view lowers the touch's
// click notification once it drags).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Fields;
}

namespace gui {

class UIScrollView;

class UIDragScrollView : public engine::Behaviour {
public:
    // The scroll view that receives the events; when none is set, the nearest one above the
    // object is taken when the forwarder is enabled (and again while it has none).
    UIScrollView* scrollView() const { return m_scrollView.get(); }
    void setScrollView(UIScrollView* view) { m_scrollView = view; }

    void onEnable() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onScroll(float delta) override;

    static void describe(engine::Fields& f);

private:
    UIScrollView* target();

    engine::Ref<UIScrollView> m_scrollView;
};

}  // namespace gui

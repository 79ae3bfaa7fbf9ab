/*
 * Both functions come down to one relative shift over a panel tree.
 */
#include "gui/panel_depth.h"

#include "engine/game_object.h"
#include "gui/panel.h"

namespace gui {

void shiftPanelDepths(engine::GameObject& go, int shift) {
    if (shift == 0) return;
    for (UIPanel* panel : go.getComponentsInChildren<UIPanel>(true))
        panel->setDepth(panel->depth() + shift);
}

void setPanelTreeDepth(engine::GameObject& go, int depth) {
    const UIPanel* own = go.getComponent<UIPanel>();
    // With the own panel at 5 and depth 20 the shift is 15, so a child at 7 ends at 22.
    shiftPanelDepths(go, depth - (own ? own->depth() : 0));
}

}  // namespace gui

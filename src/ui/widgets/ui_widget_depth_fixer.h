// Re-basing the depths of every widget under a scene object (cards, icons and list entries
// built from templates with small depths of their own move into the range a screen reserves).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/game_object.h"
#include "gui/widget.h"

namespace ui {

class UIWidgetDepthFixer {
public:
    // Moves all widgets on `go` and below (inactive ones too) so that the lowest gets `depth`,
    // keeping their order and gaps; returns the highest new depth, or `depth` when there is no
    // widget. Plain 32-bit arithmetic, nothing clamped.
    template <typename W = gui::UIWidget>
    static int32_t setBaseDepth(engine::GameObject& go, int32_t depth) {
        const std::vector<W*> widgets = go.getComponentsInChildren<W>(true);
        if (widgets.empty()) return depth;
        int32_t low = widgets.front()->depth();
        for (const W* w : widgets) low = std::min(low, static_cast<int32_t>(w->depth()));
        int32_t high = INT32_MIN;
        for (W* w : widgets) {
            const int32_t moved = static_cast<int32_t>(
                static_cast<uint32_t>(depth) +
                (static_cast<uint32_t>(w->depth()) - static_cast<uint32_t>(low)));
            w->setDepth(moved);
            high = std::max(high, moved);
        }
        return high;
    }

    // The lowest depth among the widgets on `go` and below, or -1 when there is none.
    template <typename W = gui::UIWidget>
    static int32_t getMinDepth(engine::GameObject& go) {
        const std::vector<W*> widgets = go.getComponentsInChildren<W>(true);
        if (widgets.empty()) return -1;
        int32_t low = widgets.front()->depth();
        for (const W* w : widgets) low = std::min(low, static_cast<int32_t>(w->depth()));
        return low;
    }
};

}  // namespace ui

// Publishes a clipping panel's rectangle to the shaders ("_MyClip", in units of half the design
// canvas in the event camera's parent space), so that effects inside a scrolling panel can be cut
// at its edges.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace gui {
class UIPanel;
}

namespace ui {

class PanelClipUIEffect : public engine::Behaviour {
public:
    engine::Vec3 leftTop;
    engine::Vec3 rightButtom;
    engine::Vec3 center;
    // Minimum x, minimum y, maximum x, maximum y of the clip rectangle in the panel's space.
    engine::Vec4 _PanelClipRegion;

    // True once a clipping panel on the same object was found at start.
    bool active() const { return _init; }

    void start() override;
    void update() override;
    // The other way of filling the region, kept for callers: the centre and half the size (half
    // the screen where the clip has no size), and the panel's position near the event camera.
    void clipEffectByTranform();

    static void describe(engine::Fields& f);

private:
    engine::Ref<gui::UIPanel> _panel;
    bool _init = false;
};

void registerPanelClipComponents();

}  // namespace ui

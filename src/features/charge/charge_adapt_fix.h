// Stretches a charge screen on tall screens: the clipped list panel and its collider grow by up
// to 200, a mirrored background by the same, the top parts move up and the bottom parts down
// by up to 190, each by the factor (fixed screen height − 960) / 176 clamped to [0, 1]. The
// positions and the base height are taken once, at the first start.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UISprite;
}

namespace features::charge {

class ChargeAdaptFix : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _panel;
    std::vector<engine::Ref<engine::GameObject>> topParts, bottomPart;
    engine::Ref<gui::UISprite> uMirror;

    // The stretch factor of the screen the object is under (0 without a UI configuration).
    static float factor(const engine::GameObject& under);
    // Applies the stretch for the factor (clamped to [0, 1]); the first call records the base.
    void FixPanelClipping(float t);
    bool haveFix() const { return havefix; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    float height = 0;
    std::vector<float> tops, bottoms;
    bool havefix = false;
};

}  // namespace features::charge

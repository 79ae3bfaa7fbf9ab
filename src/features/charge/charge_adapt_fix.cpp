/*
 * Fits a screen to its height by moving and resizing parts in proportion to one factor. start
 * works out the factor and passes it to FixPanelClipping, which records the untouched layout on
 * its first call and computes from that record, so repeated calls do not add up.
 */
#include "features/charge/charge_adapt_fix.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "ui/framework/ui_config.h"

namespace features::charge {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// Not clamped here: a height of 960 gives 0, 1048 gives 0.5 and 1136 gives 1, while a lower screen
// gives a negative value.
float ChargeAdaptFix::factor(const engine::GameObject& under) {
    const auto* config = under.getComponentInParent<ui::UIConfig>();
    if (!config) return 0;
    return (config->FixedScreenHeight() - 960.0f) / 176.0f;
}

void ChargeAdaptFix::start() { FixPanelClipping(factor(*gameObject())); }

void ChargeAdaptFix::FixPanelClipping(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    gui::UIPanel* panel = _panel ? _panel->getComponent<gui::UIPanel>() : nullptr;
    // Must come before any change below. A null part records 0, which keeps the positions in step
    // with the part lists.
    if (!havefix) {
        havefix = true;
        for (const auto& go : topParts) tops.push_back(go ? go->transform().localPosition().y : 0);
        for (const auto& go : bottomPart) bottoms.push_back(go ? go->transform().localPosition().y : 0);
        height = panel ? panel->baseClipRegion().w : 0;
    }
    const float h = lerp(height, height + 200, t);
    if (panel) {
        engine::Vec4 clip = panel->baseClipRegion();
        const auto* config = gameObject()->getComponentInParent<ui::UIConfig>();
        // The width follows the screen whatever the factor is; the height alone is stretched.
        if (config) clip.z = config->FixedScreenWidth();
        clip.w = h;
        panel->setBaseClipRegion(clip);
        if (auto* box = _panel->getComponent<engine::BoxCollider>()) box->setSize({580, h, 1});
    }
    if (uMirror) uMirror->setHeight(static_cast<int>(lerp(780, 980, t)));
    auto move = [t](const std::vector<engine::Ref<engine::GameObject>>& parts,
                    const std::vector<float>& ys, float by) {
        for (size_t i = 0; i < parts.size() && i < ys.size(); ++i)
            if (parts[i]) {
                engine::Vec3 p = parts[i]->transform().localPosition();
                p.y = lerp(ys[i], ys[i] + by, t);
                parts[i]->transform().setLocalPosition(p);
            }
    };
    // At a factor of 0.5 the top parts rise by 95, the bottom parts sink by 95 and the clip grows
    // by 100.
    move(topParts, tops, 190);
    move(bottomPart, bottoms, -190);
}

void ChargeAdaptFix::describe(engine::Fields& f) {
    f.ref("_panel", &ChargeAdaptFix::_panel);
    f.refs("topParts", &ChargeAdaptFix::topParts);
    f.refs("bottomPart", &ChargeAdaptFix::bottomPart);
    f.ref("uMirror", &ChargeAdaptFix::uMirror);
}

}  // namespace features::charge

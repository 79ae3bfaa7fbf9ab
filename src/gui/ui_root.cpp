/*
 * Scales a UI root so that its active height in UI units spans two world units, and converts
 * between screen pixels and those units. The width, pixel ratio and scale all derive from
 * activeHeight(), which is at least 2 and so can be divided by. Enabling registers the root and
 * scales it at once.
 */
#include "gui/ui_root.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"

namespace gui {

int UIRoot::activeHeight() const {
    if (m_scaling == Scaling::Constrained) return std::max(m_manualHeight, 2);
    int h = gameObject()->world().screenHeight();
    // std::clamp needs lo <= hi, so the upper bound is raised if necessary: a minimum of 800 with
    // a maximum of 600 always gives 800.
    int lo = std::max(m_minimumHeight, 2);
    int hi = std::max(m_maximumHeight, lo);
    return std::clamp(h, lo, hi);
}

float UIRoot::activeWidth() const {
    const engine::World& w = gameObject()->world();
    float aspect = w.screenHeight() > 0
                       ? static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight())
                       : 1.0f;
    return static_cast<float>(activeHeight()) * aspect;
}

// UI units per screen pixel: an active height of 720 on a 1440 pixel screen gives 0.5.
float UIRoot::pixelSizeAdjustment(int screenHeight) const {
    if (screenHeight <= 0) return 1;
    return static_cast<float>(activeHeight()) / static_cast<float>(screenHeight);
}

float UIRoot::pixelSizeAdjustment() const {
    return pixelSizeAdjustment(gameObject()->world().screenHeight());
}

float UIRoot::getPixelSizeAdjustment(const engine::GameObject& object) {
    UIRoot* root = object.getComponentInParent<UIRoot>();
    return root ? root->pixelSizeAdjustment() : 1.0f;
}

void UIRoot::updateScale() {
    if (!m_adjustScale) return;
    // At an active height of 720 this is about 0.00278 world units per UI unit.
    float s = 2.0f / static_cast<float>(activeHeight());
    engine::Vec3 scale{s, s, s};
    engine::Transform& t = transform();
    // An unchanged scale is not written again, so the transform is not touched needlessly.
    if (!(t.localScale() == scale)) t.setLocalScale(scale);
}

void UIRoot::onEnable() {
    detail::registerRoot(*this);
    updateScale();
}

void UIRoot::onDisable() {
    detail::unregisterRoot(*this);
}

void UIRoot::describe(engine::Fields& f) {
    f.property<UIRoot, int>(
        "scaling", [](const UIRoot& r) { return static_cast<int>(r.m_scaling); },
        [](UIRoot& r, int v) {
            // Checked before the cast, so a bad number throws and leaves the old mode in place.
            if (v < 0 || v > 1) {
                throw nlohmann::json::other_error::create(501, "scaling out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            r.m_scaling = static_cast<Scaling>(v);
        });
    f.value("manualHeight", &UIRoot::m_manualHeight);
    f.value("minimumHeight", &UIRoot::m_minimumHeight);
    f.value("maximumHeight", &UIRoot::m_maximumHeight);
    f.value("adjustScale", &UIRoot::m_adjustScale);
}

}  // namespace gui

/*
 * Resolves anchor targets to positions and places objects that carry a UIAnchor. AnchorPoint keeps
 * a target together with its cached UIRect and reports the target's sides, in world space or
 * relative to a transform. UIAnchor registers itself with the layer while enabled; apply() then
 * finds the container's or screen's rectangle in world space, picks a point on it by side and
 * relative offset, and converts that to the parent's space to add the pixel offset. The enable
 * hook is shared by all UIAnchors and is dropped when the layer resets.
 */
#include "gui/anchor.h"
#include "gui/layer_services.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/ui_root.h"
#include "gui/widget.h"

namespace gui {

using engine::Vec2;
using engine::Vec3;

thread_local uint64_t AnchorTarget::t_assigned = 0;

void AnchorPoint::set(engine::Transform* newTarget, float newRelative, int newAbsolute) {
    target = newTarget;
    relative = newRelative;
    absolute = newAbsolute;
    // Looked up once and kept, so getSides needs no component search; null for a target without a
    // UIRect, which then counts as a point.
    rect = newTarget ? engine::Ref<UIRect>(newTarget->getComponent<UIRect>()) : nullptr;
}

// Keeps the target and its cached rect, and so leaves the assignment count alone.
void AnchorPoint::set(float newRelative, int newAbsolute) {
    relative = newRelative;
    absolute = newAbsolute;
}

std::array<Vec3, 4> AnchorPoint::getSides(const engine::Transform* relativeTo) const {
    if (UIRect* r = rect.get()) return r->getSides(relativeTo);
    Vec3 p;
    if (engine::Transform* t = target.get()) {
        p = t->position();
        if (relativeTo) p = relativeTo->inverseTransformPoint(p);
    }
    // A point has no extent, so the four sides coincide and `relative` has no effect on the
    // result.
    return {p, p, p, p};
}

void to_json(nlohmann::json& j, const AnchorPoint& a) {
    j = nlohmann::json{{"relative", a.relative}, {"absolute", a.absolute}};
}

// Only the two numbers travel through JSON; the target is left as it was. A missing key throws, as
// at() does.
void from_json(const nlohmann::json& j, AnchorPoint& a) {
    a.relative = j.at("relative").get<float>();
    a.absolute = j.at("absolute").get<int>();
}

// ---- UIAnchor ----

namespace {
// A function-local static is built on first use, so the hook can be set during static
// initialisation of another source file.
std::function<void(UIAnchor&)>& enableHook() {
    static std::function<void(UIAnchor&)> hook;
    return hook;
}
}  // namespace

void UIAnchor::setEnableHook(std::function<void(UIAnchor&)> hook) {
    enableHook() = std::move(hook);
}

void UIAnchor::onEnable() {
    // Makes a runOnlyOnce anchor pending again, so it is placed anew each time it is enabled.
    m_done = false;
    detail::registerAnchor(*this);
    if (const auto& hook = enableHook()) hook(*this);
}

void UIAnchor::onDisable() {
    detail::unregisterAnchor(*this);
}

void UIAnchor::apply() {
    m_done = true;
    engine::Transform& self = transform();
    // The container's rectangle in world space: a widget's or panel's corners, else the screen
    // area of the UI root (or the raw screen without one) around the world origin.
    Vec3 bl, tr;
    UIRect* rect = nullptr;
    // A container without a UIRect is treated like no container: the screen is used.
    if (engine::GameObject* c = m_container.get()) rect = c->getComponent<UIRect>();
    if (rect) {
        Corners corners = rect->worldCorners();
        bl = corners[0];
        tr = corners[2];
    } else {
        UIRoot* root = gameObject()->getComponentInParent<UIRoot>();
        float w = root ? root->activeWidth() : static_cast<float>(world().screenWidth());
        float h = root ? static_cast<float>(root->activeHeight())
                       : static_cast<float>(world().screenHeight());
        Vec3 lo{-w * 0.5f, -h * 0.5f, 0}, hi{w * 0.5f, h * 0.5f, 0};
        if (root) {
            lo = root->transform().transformPoint(lo);
            hi = root->transform().transformPoint(hi);
        }
        bl = lo;
        tr = hi;
    }
    float fx = 0.5f, fy = 0.5f;
    switch (m_side) {
        case Side::BottomLeft:
            fx = 0, fy = 0;
            break;
        case Side::Left:
            fx = 0;
            break;
        case Side::TopLeft:
            fx = 0, fy = 1;
            break;
        case Side::Top:
            fy = 1;
            break;
        case Side::TopRight:
            fx = 1, fy = 1;
            break;
        case Side::Right:
            fx = 1;
            break;
        case Side::BottomRight:
            fx = 1, fy = 0;
            break;
        case Side::Bottom:
            fy = 0;
            break;
        case Side::Center:
            break;
    }
    float w = tr.x - bl.x, h = tr.y - bl.y;
    // With x running from -100 to 100, the right side (fx 1) and a relative offset of -0.1 give
    // -100 + 200 * 0.9 = 80.
    Vec3 world{bl.x + w * (fx + m_relativeOffset.x), bl.y + h * (fy + m_relativeOffset.y),
               self.position().z};
    // The pixel offset is in UI units: through the parent's scale when there is one.
    Vec3 local = self.parent() ? self.parent()->inverseTransformPoint(world) : world;
    local.x = std::round(local.x + m_pixelOffset.x);
    local.y = std::round(local.y + m_pixelOffset.y);
    // Only x and y are anchored; the local depth stays untouched.
    local.z = self.localPosition().z;
    // Skips the write when nothing moved, since this may run every frame.
    if (!(local == self.localPosition())) self.setLocalPosition(local);
}

void UIAnchor::describe(engine::Fields& f) {
    f.ref("container", &UIAnchor::m_container);
    f.property<UIAnchor, int>(
        "side", [](const UIAnchor& a) { return static_cast<int>(a.m_side); },
        [](UIAnchor& a, int v) {
            // Relies on Center being the last enumerator: 0 to 8 pass, -1 and 9 throw.
            if (v < 0 || v > static_cast<int>(Side::Center)) {
                throw nlohmann::json::other_error::create(501, "UIAnchor side out of range",
                                                          static_cast<nlohmann::json*>(nullptr));
            }
            a.m_side = static_cast<Side>(v);
        });
    f.value("relativeOffset", &UIAnchor::m_relativeOffset);
    f.value("pixelOffset", &UIAnchor::m_pixelOffset);
    f.value("runOnlyOnce", &UIAnchor::m_runOnlyOnce);
}

}  // namespace gui

// Back to its defaults with the rest of the layer (gui::services().reset()).
namespace {
// The variable exists only so that its initialiser registers the reset at start-up.
[[maybe_unused]] const bool kFiledAnchor0 =
    gui::services().onReset("gui::UIAnchor enable hook", [] { gui::enableHook() = nullptr; });
}  // namespace

// Anchoring: the four side anchors every widget and panel carries (a target, a fraction of the
// target's extent and a pixel offset), and `UIAnchor`, the older component that pins an
// object's position to a side or corner of a container widget, panel or the screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Fields;
class Transform;
}  // namespace engine

namespace gui {

class UIRect;

// The target of a side anchor. Every assignment is counted on the thread, so that the layout
// pass keeps its list of anchored rectangles until some anchor is given a new target instead of
// asking every rectangle each frame.
class AnchorTarget : public engine::Ref<engine::Transform> {
public:
    using Ref::Ref;
    AnchorTarget() = default;
    AnchorTarget(const engine::Ref<engine::Transform>& other) : Ref(other) {}
    AnchorTarget(const AnchorTarget&) = default;
    AnchorTarget(AnchorTarget&&) noexcept = default;
    ~AnchorTarget() = default;
    AnchorTarget& operator=(const AnchorTarget& other) {
        Ref::operator=(other);
        ++t_assigned;
        return *this;
    }
    AnchorTarget& operator=(AnchorTarget&& other) noexcept {
        Ref::operator=(std::move(other));
        ++t_assigned;
        return *this;
    }
    // How often an anchor target was assigned on this thread.
    static uint64_t assigned() { return t_assigned; }

private:
    static thread_local uint64_t t_assigned;
};

// One side anchor of a rectangle. The side's position is
//   lerp(target's low side, target's high side, relative) + absolute
// measured in the anchored rectangle's parent space; for the left and right anchors the
// target's sides are its left and right, for bottom and top its bottom and top. A target
// that is no widget or panel counts as a point at its position.
struct AnchorPoint {
    AnchorTarget target;
    float relative = 0;
    int absolute = 0;

    // The target's UIRect, when it has one; refreshed by UIRect::resetAnchors.
    engine::Ref<UIRect> rect;

    void set(engine::Transform* newTarget, float newRelative, int newAbsolute);
    void set(float newRelative, int newAbsolute);
    bool isSet() const { return static_cast<bool>(target); }

    // The target's sides (left, top, right, bottom midpoints) in `relativeTo`'s space, or in
    // world space when relativeTo is null.
    std::array<engine::Vec3, 4> getSides(const engine::Transform* relativeTo) const;
};

// JSON form for templates: {"relative": 0.5, "absolute": -10}.
void to_json(nlohmann::json& j, const AnchorPoint& a);
void from_json(const nlohmann::json& j, AnchorPoint& a);

// Pins the object's position to a side or corner of `container` (a widget or panel) or of the
// screen when there is none, plus a relative offset (fractions of the container's size) and a
// pixel offset. Runs in the layout pass, every frame or once when runOnlyOnce is set.
class UIAnchor : public engine::Behaviour {
public:
    enum class Side {
        BottomLeft,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Center
    };

    Side side() const { return m_side; }
    void setSide(Side side) { m_side = side; }
    engine::Vec2 relativeOffset() const { return m_relativeOffset; }
    void setRelativeOffset(engine::Vec2 v) { m_relativeOffset = v; }
    engine::Vec2 pixelOffset() const { return m_pixelOffset; }
    void setPixelOffset(engine::Vec2 v) { m_pixelOffset = v; }
    engine::GameObject* container() const { return m_container.get(); }
    void setContainer(engine::GameObject* container) { m_container = container; }
    bool runOnlyOnce() const { return m_runOnlyOnce; }
    void setRunOnlyOnce(bool once) { m_runOnlyOnce = once; }

    // Places the object now.
    void apply();
    // Whether the next layout pass still has to place it.
    bool pending() const { return !m_runOnlyOnce || !m_done; }

    void onEnable() override;
    void onDisable() override;

    // Called for every anchor as it is enabled, so an anchor made after the screen was fitted
    // takes the current fit scale too; the UI configuration installs it.
    static void setEnableHook(std::function<void(UIAnchor&)> hook);
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> m_container;
    Side m_side = Side::Center;
    engine::Vec2 m_relativeOffset;
    engine::Vec2 m_pixelOffset;
    bool m_runOnlyOnce = false;
    bool m_done = false;
};

}  // namespace gui

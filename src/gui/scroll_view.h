// Scroll views: on a clipping panel's object, they scroll the panel's content by moving the
// panel's object and shifting its clip offset back by the same amount (so the window stays
// and the content slides), with momentum after release and a spring back inside the clip.
//
// Drags come in screen pixels (from the UI camera, or forwarded by UIDragScrollView) and are
// turned into the panel's parent units through the UI root (its units per pixel and its
// transform); the panel's object is assumed unscaled and unturned relative to its parent.
// Movement per axis: Horizontal (x only), Vertical (y only), Unrestricted (both), Free (both,
// each multiplied by customMovement).
//
// Momentum. Each drag step d (masked) does momentum = lerp(momentum, momentum + d *
// momentumAmount / 100, 0.67) and moves the content by d. In the LateUpdate phase, on
// unscaled time: while pressed the momentum only decays (springDampen, strength 9); after the
// release the content coasts by springDampen(momentum, 9, dt) each frame until the momentum's
// length falls below 0.0001 (then onStoppedMoving). With restrictWithinPanel, content that
// ends up outside the clip area (the clip region less its softness) is brought back: at once
// with DragEffect::None (also during the drag), by SpringPanel (strength 13) with
// MomentumAndSpring at the release and whenever coasting leaves the area (the momentum is
// dropped then); with Momentum, at once after every step.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "gui/event_listener.h"

namespace engine {
class Fields;
class GameObject;
}

namespace gui {

class UIPanel;

// A drag of screen pixels as a move of `object` in its parent's units (through the UI root's
// units per pixel and its transform).
engine::Vec3 pixelsToParentUnits(const engine::GameObject& object, engine::Vec2 pixels);

class UIScrollView : public engine::Behaviour {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted, Free };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    static constexpr float kMomentumStrength = 9;
    static constexpr float kSpringStrength = 13;

    Movement movement() const { return m_movement; }
    void setMovement(Movement movement) { m_movement = movement; }
    DragEffect dragEffect() const { return m_dragEffect; }
    void setDragEffect(DragEffect effect) { m_dragEffect = effect; }
    bool restrictWithinPanel() const { return m_restrictWithinPanel; }
    void setRestrictWithinPanel(bool restrict) { m_restrictWithinPanel = restrict; }
    // Presses are ignored while the content fits inside the clip area along the movement.
    bool disableDragIfFits() const { return m_disableDragIfFits; }
    void setDisableDragIfFits(bool disable) { m_disableDragIfFits = disable; }
    float momentumAmount() const { return m_momentumAmount; }
    void setMomentumAmount(float amount) { m_momentumAmount = amount; }
    // Units that one unit of wheel delta scrolls in all (once the coasting has ended).
    float scrollWheelFactor() const { return m_scrollWheelFactor; }
    void setScrollWheelFactor(float units) { m_scrollWheelFactor = units; }
    engine::Vec2 customMovement() const { return m_customMovement; }
    void setCustomMovement(engine::Vec2 factors) { m_customMovement = factors; }

    UIPanel* panel() const;
    // Bounds of the panel's widgets in the panel's space.
    engine::Bounds bounds() const;
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    // Whether the content is larger than the clip area along an axis it can move on.
    bool shouldMoveHorizontally() const;
    bool shouldMoveVertically() const;
    bool shouldMove() const;

    bool isPressed() const { return m_pressed; }
    bool isDragging() const { return m_dragStarted; }
    // In units per sixtieth of a second (see gui/spring.h).
    engine::Vec3 momentum() const { return m_momentum; }

    // ---- input (also reached through the engine's events on this object) ----
    // press(false) ends a drag: the content is restricted and onDragFinished runs.
    void press(bool pressed);
    // A drag step in screen pixels; ignored unless pressed.
    void drag(engine::Vec2 pixelDelta);
    void scroll(float delta);
    void onPress(bool pressed) override { press(pressed); }
    void onDrag(engine::Vec2 delta) override { drag(delta); }
    void onScroll(float delta) override { scroll(delta); }

    // ---- moving ----
    // Moves the content by a relative amount in the panel's parent space.
    void moveRelative(engine::Vec3 relative);
    // The same for a world-space offset.
    void moveAbsolute(engine::Vec3 absolute);
    // Brings the content inside the clip area (along the movement); true when it had to move.
    bool restrictWithinBounds(bool instant);
    // Puts the content's top-left corner at the clip area's top-left (along the movement),
    // stopping momentum and any spring.
    void resetPosition();
    // Stops momentum and any spring.
    void cancelMovement();
    void disableSpring();

    CallbackList<> onDragStarted;
    CallbackList<> onDragFinished;
    CallbackList<> onStoppedMoving;

    void onDisable() override;
    void lateUpdate() override;

    static void describe(engine::Fields& f);

private:
    engine::Vec3 pixelsToParentUnits(engine::Vec2 pixels) const;
    engine::Vec3 mask(engine::Vec3 v) const;
    engine::Vec4 clipArea() const;

    Movement m_movement = Movement::Vertical;
    DragEffect m_dragEffect = DragEffect::MomentumAndSpring;
    bool m_restrictWithinPanel = true;
    bool m_disableDragIfFits = false;
    float m_momentumAmount = 35;
    float m_scrollWheelFactor = 50;
    engine::Vec2 m_customMovement{1, 1};

    bool m_pressed = false;
    bool m_dragStarted = false;
    bool m_moving = false;
    int m_touchId = -1;
    engine::Vec3 m_momentum;
};

// Template forms: the enumerators' names ("Vertical", "MomentumAndSpring").
void to_json(nlohmann::json& j, const UIScrollView::Movement& m);
void from_json(const nlohmann::json& j, UIScrollView::Movement& m);
void to_json(nlohmann::json& j, const UIScrollView::DragEffect& e);
void from_json(const nlohmann::json& j, UIScrollView::DragEffect& e);

}  // namespace gui

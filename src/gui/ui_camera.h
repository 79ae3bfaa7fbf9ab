// The UI camera: sits on a camera, turns the engine's injected touches and wheel into toolkit
// events on the objects they hit, and keeps the touch state that the game's drag and gesture
// behaviours read (current touch, its camera, its screen position and last hit point).
//
// Hit testing (raycast / raycastAll) has one order. Every enabled UI camera, greatest camera
// depth first, casts its ray through the screen point against the live box colliders on the
// layers both its camera and its eventReceiverMask hold; the first camera with a hit decides.
// A collider takes part only when it is enabled, on an object active in the hierarchy, not of
// zero scale, not outside its panel's clip region, and when the widget on its object (if any)
// is visible (final alpha above 0.001). Among the hits:
//   1. the greater depth of the panel over the object (no panel: below every panel),
//   2. then the nearer hit along the ray: screens move touch boxes forward in z on purpose
//      (cells and icons in front of the drag area behind them, covers and masks in front of
//      what they block), so within one panel z decides before widget depth. Distances are
//      compared in steps of kHitDistanceStep world units, so colliders that stand at one z
//      through different transform chains count as level,
//   3. then the greater widget depth: the widget on the object, else the lowest depth among
//      the active widgets under it, else 0,
//   4. then the collider made first.
//
// Events of a touch (finger ids from engine::Input), delivered with engine::deliver to every
// component of the object (the UIEventListener among them):
//   down   press(true) to the object hit ("pressed"), which keeps the touch.
//   move   once the touch has travelled more than dragThreshold pixels in all (path length),
//          drag(delta in pixels) to the pressed object for that move and every later one.
//          When the object under the finger changes, hover-end goes to the one it left.
//   up     press(false) to the pressed object; then click, when the finger is still over the
//          pressed object and the touch's click notification allows it (Always: yes; None: no;
//          BasedOnDelta: only when the path length is within dragThreshold); a click that
//          comes no more than doubleClickTime (unscaled seconds) after the previous click on
//          the same object is followed by the named message "OnDoubleClick" (see
//          event_listener.h), and the pair is used up, so a third click starts a new one; then
//          hover-end to the object under the finger.
//   wheel  scroll(delta) to the object under the pointer.
// A touch starts with ClickNotification::Always; a draggable may lower it during the touch.
// Without allowMultiTouch, a finger that goes down while another is down is ignored.
// The back key is the game's: read it from engine::Input (backKeyDown).
#pragma once

#include <climits>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class BoxCollider;
class Camera;
class Fields;
class GameObject;
struct InputEvent;
}  // namespace engine

namespace gui {

class UICamera : public engine::Behaviour {
public:
    enum class ClickNotification { None, Always, BasedOnDelta };

    static constexpr double kDefaultDoubleClickTime = 0.35;

    struct TouchState {
        int id = 0;
        engine::Vec2 pressPosition;
        engine::Vec2 position;
        // The last move, and position - pressPosition.
        engine::Vec2 delta;
        engine::Vec2 totalDelta;
        // Path length in pixels since the press.
        float dragDistance = 0;
        bool dragStarted = false;
        ClickNotification clickNotification = ClickNotification::Always;
        // What the press hit, and what is under the finger now.
        engine::Ref<engine::GameObject> pressed;
        engine::Ref<engine::GameObject> current;
        // World point of the last hit of this touch.
        engine::Vec3 lastHitPoint;
        // The UI camera that hit it (or the main one when it hit nothing).
        engine::Ref<UICamera> camera;
        double pressTime = 0;
    };

    // One UI pixel is 2 / screen height world units (about 0.002): a step far below a tenth
    // of a pixel, far above the rounding of a world position.
    static constexpr double kHitDistanceStep = 1e-5;

    struct Hit {
        engine::GameObject* object = nullptr;
        engine::BoxCollider* collider = nullptr;
        UICamera* camera = nullptr;
        engine::Vec3 point;
        float distance = 0;
        int panelDepth = INT_MIN;
        int widgetDepth = 0;
    };

    // ---- settings of this camera ----
    int eventReceiverMask() const { return m_eventReceiverMask; }
    void setEventReceiverMask(int mask) { m_eventReceiverMask = mask; }
    float dragThreshold() const { return m_dragThreshold; }
    void setDragThreshold(float pixels) { m_dragThreshold = pixels; }
    // Longest time between two clicks on one object that still makes a double click, in
    // unscaled seconds; the camera of the second touch decides.
    double doubleClickTime() const { return m_doubleClickTime; }
    void setDoubleClickTime(double seconds) { m_doubleClickTime = seconds; }
    // The engine camera on the same object, or null.
    engine::Camera* cachedCamera() const;

    // ---- process-wide state ----
    // The enabled UI camera whose camera has the greatest depth.
    static UICamera* mainCamera();
    // The UI camera of the event being delivered, or of the last one.
    static UICamera* currentCamera();
    // The touch of the event being delivered; -1 and null outside events.
    static int currentTouchId();
    static TouchState* currentTouch();
    // Screen position of the current (or last) event, and its last hit point in world space.
    static engine::Vec2 lastTouchPosition();
    static engine::Vec3 lastHitPoint();
    // The object the current (or last) event went to.
    static engine::GameObject* currentObject();
    static bool allowMultiTouch();
    static void setAllowMultiTouch(bool allow);
    // The state of a finger that is down, or null.
    static const TouchState* touch(int id);
    static int activeTouchCount();

    // ---- hit testing (see the header comment) ----
    static std::vector<Hit> raycastAll(engine::Vec2 screen);
    static bool raycast(engine::Vec2 screen, Hit& hit);

    // The dispatch of one frame's input events; the engine's Input phase calls it.
    static void dispatch(const std::vector<engine::InputEvent>& events);

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Fields& f);

private:
    int m_eventReceiverMask = -1;
    float m_dragThreshold = 10;
    double m_doubleClickTime = kDefaultDoubleClickTime;
};

// Registers the interaction components (camera, listener, controls, scroll views, springs,
// tweens) with the component types; safe to call more than once.
void registerInteractionComponents();

}  // namespace gui

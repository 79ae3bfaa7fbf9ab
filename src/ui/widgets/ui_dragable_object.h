// Draggables: on an object with a touch collider, dragging moves another object (the target,
// usually a list's content under a clipping panel) along the allowed axes, with momentum after
// release, an optional spring back into the panel and positions snapped to whole units.
// `UIDragableObject` adds the lists' handling of content smaller than the panel (a spring back
// to the first-seen position) and ignores presses outside the panel's clip area.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/widget.h"

namespace ui {

class UICoreDragableObject : public engine::Behaviour {
public:
    enum class DragEffect : int32_t { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    engine::Ref<engine::Transform> target;
    engine::Vec3 scrollMomentum = engine::Vec3::zero();
    bool restrictWithinPanel = false;
    engine::Ref<gui::UIRect> contentRect;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 35;
    float scrollWheelFactor = 0;

    engine::Vec3 dragMovement() const { return scale; }
    void setDragMovement(engine::Vec3 movement) { scale = movement; }
    engine::Vec3 momentum() const { return mMomentum; }
    bool pressed() const { return mPressed; }
    gui::UIPanel* panel() const { return mPanel ? mPanel.get() : nullptr; }

    void CancelMovement();
    void CancelSpring();
    // Pulls the target back inside its panel (restricted draggables only).
    void Restrict();
    // Whether the target had to move.
    virtual bool ConstrainTargetToBounds(engine::Transform& t, engine::Bounds& bounds,
                                         bool immediate);
    void FindPanel();
    void UpdateBounds();
    void Move(engine::Vec3 worldDelta);

    // Nearest whole numbers, halves to the even one.
    static engine::Vec3 SnapPos(engine::Vec3 v);

    void onEnable() override;
    void onDisable() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onScroll(float delta) override;
    void lateUpdate() override;
    static void describe(engine::Fields& f);

protected:
    // A press that the variant refuses before it counts; the base takes every one.
    virtual bool acceptPress(bool /*pressed*/) { return true; }
    // Movement of the target past Move's own work.
    virtual void afterMove() {}
    bool springTo(engine::Transform& t, engine::Vec3 localTarget);

    engine::Vec3 scale{1, 1, 0};  // the drag movement; the template's field key
    engine::Plane mPlane;
    engine::Vec3 mTargetPos = engine::Vec3::zero();
    engine::Vec3 mLastPos = engine::Vec3::zero();
    engine::Ref<gui::UIPanel> mPanel;
    engine::Vec3 mMomentum = engine::Vec3::zero();
    engine::Vec3 mScroll = engine::Vec3::zero();
    engine::Bounds mBounds;
    int mTouchID = -1;
    bool mStarted = false;
    bool mPressed = false;
};

class UIDragableObject : public UICoreDragableObject {
public:
    enum class ConstrainSide : int32_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

    ConstrainSide constrainSide = ConstrainSide::Top;
    // While moving, entries (DragableItem) far outside the view are deactivated.
    bool autoVisibleItem = false;

    void InitTargetPos(engine::Vec3 localPosition);
    engine::Vec3 initialTargetPos() const { return mInitialTargetPos; }

    bool ConstrainTargetToBounds(engine::Transform& t, engine::Bounds& bounds,
                                 bool immediate) override;
    static void describe(engine::Fields& f);

protected:
    bool acceptPress(bool pressed) override;
    void afterMove() override;

private:
    engine::Vec4 mPanelView;
    engine::Vec3 mInitialTargetPos = engine::Vec3::zero();
    bool mTargetPosInited = false;
};

// Enables the content's draggable only when the content is taller than its panel.
class SetDragStatus : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _contentTransform;
    engine::Ref<gui::UIPanel> _uiPanel;
    engine::Ref<UIDragableObject> _dragableObject;

    // The state set; false (and a log line) when the panel or the draggable is missing.
    bool RefreshDragableState();
    static void describe(engine::Fields& f);
};

}  // namespace ui

/*
 * Turns touch events into movement of a target transform. A press fixes a drag plane and stops
 * movement under way, each drag projects the touch onto that plane and goes through Move, and
 * lateUpdate lets the released target coast on the momentum collected. Keeping the content in its
 * panel is a separate step: UpdateBounds measures it in panel space, ConstrainTargetToBounds
 * shifts or springs it back, and on a true result the caller drops the momentum. The derived class
 * hooks in through acceptPress, ConstrainTargetToBounds and afterMove.
 */
#include "ui/widgets/ui_dragable_object.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "gui/spring.h"
#include "gui/ui_camera.h"
#include "ui/widgets/dragable_item.h"
#include "ui/widgets/rounding.h"

namespace ui {

namespace {

constexpr float kMomentumBlend = 0.67f;
constexpr float kScrollSpring = 20;
constexpr float kDampenSpring = 9;
constexpr float kBackSpring = 13;
constexpr float kStopMomentum = 0.0001f;

float length(engine::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

engine::Vec3 UICoreDragableObject::SnapPos(engine::Vec3 v) {
    return {roundHalfEvenF(v.x), roundHalfEvenF(v.y), roundHalfEvenF(v.z)};
}

void UICoreDragableObject::onEnable() {
    // The factor is folded into scrollMomentum once: scale (1, 1, 0) with factor 2 gives (2, 2,
    // 0). Zeroing it keeps a later enable from overwriting scrollMomentum again.
    if (scrollWheelFactor != 0) {
        scrollMomentum = scale * scrollWheelFactor;
        scrollWheelFactor = 0;
    }
    if (!contentRect && target) {
        if (auto* w = target->gameObject()->getComponent<gui::UIRect>()) {
            contentRect = engine::Ref<gui::UIRect>(w);
        }
    }
}

void UICoreDragableObject::onDisable() {
    mStarted = false;
}

void UICoreDragableObject::CancelMovement() {
    // Move adds to mTargetPos, not to the target's real position, so the two must be brought
    // together here or the next Move would start from a stale place.
    mTargetPos = target ? target->position() : engine::Vec3::zero();
    mMomentum = engine::Vec3::zero();
    mScroll = engine::Vec3::zero();
}

void UICoreDragableObject::CancelSpring() {
    if (!target) return;
    if (auto* sp = target->gameObject()->getComponent<gui::SpringPosition>()) sp->setEnabled(false);
}

void UICoreDragableObject::FindPanel() {
    gui::UIPanel* p = nullptr;
    // The search starts at the target's parent, so a panel on the target itself is not picked.
    // Finding none clears restrictWithinPanel, which is why onPress tests the flag again after
    // this call.
    if (target && target->parent()) {
        p = target->parent()->gameObject()->getComponentInParent<gui::UIPanel>();
    }
    mPanel = engine::Ref<gui::UIPanel>(p);
    if (!p) restrictWithinPanel = false;
}

void UICoreDragableObject::UpdateBounds() {
    if (!mPanel || !target) return;
    const engine::Transform& panelT = mPanel->transform();
    if (contentRect) {
        const gui::Corners corners = contentRect->worldCorners();
        engine::Bounds b{panelT.inverseTransformPoint(corners[0]), engine::Vec3::zero()};
        for (const engine::Vec3& c : corners) b.encapsulate(panelT.inverseTransformPoint(c));
        mBounds = b;
    } else {
        mBounds = gui::calculateRelativeWidgetBounds(panelT, *target);
    }
}

// The result is true even when Begin hands back no spring; callers then drop the momentum either
// way.
bool UICoreDragableObject::springTo(engine::Transform& t, engine::Vec3 localTarget) {
    if (auto* sp = gui::SpringPosition::Begin(*t.gameObject(), localTarget, kBackSpring)) {
        sp->setIgnoreTimeScale(true);
        sp->setWorldSpace(false);
    }
    return true;
}

bool UICoreDragableObject::ConstrainTargetToBounds(engine::Transform& t, engine::Bounds& bounds,
                                                   bool immediate) {
    if (!mPanel) return false;
    // 1. and 2. Locked axes are not constrained either.
    engine::Vec3 offset = mPanel->calculateConstrainOffset({bounds.min().x, bounds.min().y},
                                                           {bounds.max().x, bounds.max().y});
    if (scale.x == 0) offset.x = 0;
    if (scale.y == 0) offset.y = 0;
    if (scale.z == 0) offset.z = 0;
    // 3.
    if (length(offset) == 0) return false;
    // 4.
    if (immediate) {
        // The bounds move with the target so that onDrag can go on using them without measuring
        // again. A spring still running would pull the target away from the corrected place, hence
        // the cancel.
        t.setLocalPosition(t.localPosition() + offset);
        bounds.center = bounds.center + offset;
        CancelSpring();
        return true;
    }
    return springTo(t, t.localPosition() + offset);
}

void UICoreDragableObject::Restrict() {
    if (!restrictWithinPanel || !target) return;
    if (!mPanel) FindPanel();
    if (!mPanel) return;
    UpdateBounds();
    if (ConstrainTargetToBounds(*target, mBounds, dragEffect == DragEffect::None)) {
        CancelMovement();
    } else {
        CancelSpring();
    }
}

void UICoreDragableObject::onPress(bool pressed) {
    // This comes before the enabled check because the derived class uses it to find the panel and
    // record the start position, even while dragging is disabled.
    if (!acceptPress(pressed)) return;
    if (!enabled() || !gameObject()->activeInHierarchy() || !target) return;
    if (pressed) {
        // 1.
        if (mPressed) return;
        mStarted = false;
        mPressed = true;
        mTouchID = gui::UICamera::currentTouchId();
        CancelMovement();
        if (restrictWithinPanel) {
            if (!mPanel) FindPanel();
            if (restrictWithinPanel) UpdateBounds();
        }
        CancelSpring();
        engine::Vec3 normal{0, 0, -1};
        if (mPanel) {
            normal = mPanel->transform().transformDirection({0, 0, -1});
        } else if (gui::UICamera* cam = gui::UICamera::currentCamera()) {
            normal = cam->transform().transformDirection({0, 0, -1});
        }
        mLastPos = gui::UICamera::lastHitPoint();
        mPlane = engine::Plane(normal, mLastPos);
        return;
    }
    // 2.
    if (!mPressed || gui::UICamera::currentTouchId() != mTouchID) return;
    mPressed = false;
    // Under MomentumAndSpring onDrag lets the content pass the panel's edge, so the way back
    // starts at release. Dropping the momentum keeps coasting from working against the spring.
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring &&
        ConstrainTargetToBounds(*target, mBounds, false)) {
        CancelMovement();
    }
}

void UICoreDragableObject::onDrag(engine::Vec2 /*screenDelta*/) {
    if (!mPressed || gui::UICamera::currentTouchId() != mTouchID) return;
    if (!enabled() || !gameObject()->activeInHierarchy() || !target) return;
    // 1.
    if (auto* touch = gui::UICamera::currentTouch()) {
        touch->clickNotification = gui::UICamera::ClickNotification::BasedOnDelta;
    }
    // 2. The delta on the plane fixed at the press.
    gui::UICamera* cam = gui::UICamera::currentCamera();
    engine::Camera* camera = cam ? cam->cachedCamera() : nullptr;
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(gui::UICamera::lastTouchPosition());
    float enter = 0;
    if (!mPlane.raycast(ray, enter)) return;
    const engine::Vec3 p = ray.at(enter);
    engine::Vec3 delta = p - mLastPos;
    mLastPos = p;
    // The first drag event moves nothing: mLastPos already holds the new point, so the distance
    // covered since the press is discarded and the target does not jump.
    if (!mStarted) {
        mStarted = true;
        delta = engine::Vec3::zero();
    }
    // 3.
    if (delta.x != 0 || delta.y != 0) {
        // scale applies to the target's own axes, hence the turn into local space and back. With
        // scale (1, 0, 0), a delta of (3, 4, 0) on an unrotated target becomes (3, 0, 0).
        engine::Vec3 local = target->inverseTransformDirection(delta);
        local = {local.x * scale.x, local.y * scale.y, local.z * scale.z};
        delta = target->transformDirection(local);
    }
    // 4.
    if (dragEffect != DragEffect::None) {
        // With momentumAmount 35 an event adds 0.35 * 0.67 of its delta, so 10 units of drag add
        // about 2.3.
        mMomentum = engine::Vec3::lerp(mMomentum, mMomentum + delta * (momentumAmount * 0.01f),
                                       kMomentumBlend);
    }
    // 5.
    const engine::Vec3 before = target->localPosition();
    Move(delta);
    // 6.
    if (restrictWithinPanel) {
        // The box is shifted by the distance really covered, rounding included, which saves
        // measuring the content on each drag event.
        mBounds.center = mBounds.center + (target->localPosition() - before);
        if (dragEffect != DragEffect::MomentumAndSpring &&
            ConstrainTargetToBounds(*target, mBounds, true)) {
            CancelMovement();
        }
    }
}

void UICoreDragableObject::onScroll(float delta) {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    // lateUpdate subtracts mScroll, so the minus here makes a positive delta push along
    // scrollMomentum: delta 2 with scrollMomentum (0, 10, 0) gives mScroll.y = -1, and the
    // momentum gains 1 in the next lateUpdate.
    mScroll = mScroll - scrollMomentum * (delta * 0.05f);
}

void UICoreDragableObject::Move(engine::Vec3 worldDelta) {
    if (!target) return;
    if (!mPanel) {
        target->setPosition(target->position() + worldDelta);
        return;
    }
    // mTargetPos keeps the unrounded position so that slow coasting is not lost: local steps of
    // 0.4 from 0 add up to 0.4, 0.8, 1.2 and show as 0, 1, 1.
    mTargetPos = mTargetPos + worldDelta;
    target->setPosition(mTargetPos);
    const engine::Vec3 l = target->localPosition();
    target->setLocalPosition({roundHalfEvenF(l.x), roundHalfEvenF(l.y), l.z});
    afterMove();
}

void UICoreDragableObject::lateUpdate() {
    if (!target) return;
    // 1.
    const double dt = world().time().unscaledDeltaTime();
    // 2.
    mMomentum = mMomentum - mScroll;
    // The scroll fades towards zero instead of being cleared, so one wheel step feeds the momentum
    // over several frames.
    mScroll = gui::springLerp(mScroll, engine::Vec3::zero(), kScrollSpring, dt);
    if (mPressed) {
        // 3.
        mTargetPos = target->position();
    } else {
        // 4.
        if (length(mMomentum) < kStopMomentum) return;
        // The return above also protects a back spring: once CancelMovement has zeroed the
        // momentum, the CancelSpring below is not reached.
        if (!mPanel) FindPanel();
        Move(gui::springDampen(mMomentum, kDampenSpring, dt));
        if (restrictWithinPanel && mPanel) {
            UpdateBounds();
            if (ConstrainTargetToBounds(*target, mBounds, dragEffect == DragEffect::None)) {
                CancelMovement();
            } else {
                CancelSpring();
            }
        }
    }
    // 5.
    gui::springDampen(mMomentum, kDampenSpring, dt);
}

void UICoreDragableObject::describe(engine::Fields& f) {
    f.ref("target", &UICoreDragableObject::target)
        .value("scrollMomentum", &UICoreDragableObject::scrollMomentum)
        .value("restrictWithinPanel", &UICoreDragableObject::restrictWithinPanel)
        .ref("contentRect", &UICoreDragableObject::contentRect)
        .value("dragEffect", &UICoreDragableObject::dragEffect)
        .value("momentumAmount", &UICoreDragableObject::momentumAmount)
        .value("scale", &UICoreDragableObject::scale)
        .value("scrollWheelFactor", &UICoreDragableObject::scrollWheelFactor);
}

// ---- UIDragableObject ----

void UIDragableObject::InitTargetPos(engine::Vec3 localPosition) {
    mInitialTargetPos = SnapPos(localPosition);
    mTargetPosInited = true;
}

bool UIDragableObject::acceptPress(bool pressed) {
    // 1.
    if (!mPanel) FindPanel();
    // 2. A press outside the clip area is not this list's, and delivers no click either.
    if (pressed && mPanel && !mPanel->isVisible(gui::UICamera::lastHitPoint())) {
        if (auto* touch = gui::UICamera::currentTouch()) {
            touch->clickNotification = gui::UICamera::ClickNotification::None;
        }
        return false;
    }
    // 3.
    if (!mTargetPosInited && target) InitTargetPos(target->localPosition());
    return true;
}

bool UIDragableObject::ConstrainTargetToBounds(engine::Transform& t, engine::Bounds& bounds,
                                               bool immediate) {
    // Top and Bottom compare heights, Left and Right widths. With Top, content 300 high in a panel
    // 400 high springs to mInitialTargetPos whatever immediate says, and the result is true even
    // if it is already there; content 600 high gets the base's edge check.
    if (mPanel && constrainSide != ConstrainSide::None) {
        const engine::Vec4 clip = mPanel->baseClipRegion();
        const bool vertical =
            constrainSide == ConstrainSide::Top || constrainSide == ConstrainSide::Bottom;
        const float panelSize = vertical ? clip.w : clip.z;
        const float contentSize = vertical ? std::fabs(bounds.max().y - bounds.min().y)
                                           : std::fabs(bounds.max().x - bounds.min().x);
        // Content that fits the panel goes back to where it started.
        if (panelSize >= contentSize) return springTo(t, mInitialTargetPos);
    }
    return UICoreDragableObject::ConstrainTargetToBounds(t, bounds, immediate);
}

void UIDragableObject::afterMove() {
    if (!autoVisibleItem || !mPanel || !target) return;
    // An all-zero view means not worked out yet; once set it is kept, even if the clip size
    // changes. A start at (0, 0) and a clip 300 wide and 400 high give (0, -600, 300, 1000).
    if (mPanelView.x == 0 && mPanelView.y == 0 && mPanelView.z == 0 && mPanelView.w == 0) {
        const engine::Vec4 clip = mPanel->baseClipRegion();
        const engine::Vec3 p0 = mInitialTargetPos;
        mPanelView = {p0.x, p0.y - 1.5f * clip.w, clip.z - p0.x, 2.5f * clip.w - p0.y};
    }
    for (DragableItem* item : target->gameObject()->getComponentsInChildren<DragableItem>(true)) {
        item->SetVisible(mPanelView, mPanel->transform());
    }
}

void UIDragableObject::describe(engine::Fields& f) {
    UICoreDragableObject::describe(f);
    f.value("constrainSide", &UIDragableObject::constrainSide)
        .value("autoVisibleItem", &UIDragableObject::autoVisibleItem);
}

// ---- SetDragStatus ----

bool SetDragStatus::RefreshDragableState() {
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Transform>(&transform());
    engine::GameObject& content = *_contentTransform->gameObject();
    if (!_uiPanel) _uiPanel = engine::Ref<gui::UIPanel>(content.getComponent<gui::UIPanel>());
    if (!_dragableObject) {
        _dragableObject = engine::Ref<UIDragableObject>(content.getComponent<UIDragableObject>());
    }
    if (!_uiPanel) {
        engine::Log::error("+++++++++++++++++++++++++");
        return false;
    }
    if (!_dragableObject) {
        engine::Log::error("-------------------------");
        return false;
    }
    // Measuring the content relative to itself leaves its scroll position out. Equal heights count
    // as fitting: 400 in a panel 400 high disables dragging, 401 enables it. As false also reports
    // a missing reference, the result alone does not tell a short list from a failed look-up.
    const engine::Bounds b =
        gui::calculateRelativeWidgetBounds(*_contentTransform, *_contentTransform);
    const bool enable = b.size.y > _uiPanel->baseClipRegion().w;
    _dragableObject->setEnabled(enable);
    return enable;
}

void SetDragStatus::describe(engine::Fields& f) {
    f.ref("_contentTransform", &SetDragStatus::_contentTransform)
        .ref("_uiPanel", &SetDragStatus::_uiPanel)
        .ref("_dragableObject", &SetDragStatus::_dragableObject);
}

}  // namespace ui

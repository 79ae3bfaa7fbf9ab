/*
 * Turns presses, drags and wheel steps into moves of a panel's content, and stores the view's enum
 * settings as names in JSON. A press opens a drag, each drag step moves the content at once and
 * feeds m_momentum, and lateUpdate spends that momentum after the release. The wheel moves nothing
 * itself: it only adds momentum for lateUpdate to use. Drags, coasting and instant corrections all
 * go through moveRelative, which keeps position and clip offset in step. restrictWithinBounds
 * either corrects at once or hands the rest of the way to a SpringPanel, which new input has to
 * switch off first.
 */
#include "gui/scroll_view.h"

#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/spring.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"

namespace gui {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kStopMomentum = 0.0001f;
constexpr float kBlend = 0.67f;
// Constrain offsets below this are taken as inside.
constexpr float kInside = 0.001f;

constexpr std::array<std::pair<UIScrollView::Movement, const char*>, 4> kMovements{{
    {UIScrollView::Movement::Horizontal, "Horizontal"},
    {UIScrollView::Movement::Vertical, "Vertical"},
    {UIScrollView::Movement::Unrestricted, "Unrestricted"},
    {UIScrollView::Movement::Free, "Free"},
}};
constexpr std::array<std::pair<UIScrollView::DragEffect, const char*>, 3> kEffects{{
    {UIScrollView::DragEffect::None, "None"},
    {UIScrollView::DragEffect::Momentum, "Momentum"},
    {UIScrollView::DragEffect::MomentumAndSpring, "MomentumAndSpring"},
}};

template <typename E, size_t N>
void enumToJson(nlohmann::json& j, E value, const std::array<std::pair<E, const char*>, N>& names) {
    // A value missing from the table is written as its number, whereas enumFromJson accepts names
    // only, so a new enumerator needs an entry in its table.
    for (const auto& [v, name] : names) {
        if (v == value) {
            j = name;
            return;
        }
    }
    j = static_cast<int>(value);
}

template <typename E, size_t N>
void enumFromJson(const nlohmann::json& j, E& out,
                  const std::array<std::pair<E, const char*>, N>& names, const char* what) {
    // get_ref throws when the JSON value is not a string. An unknown name throws as well, and in
    // both cases the output keeps its old value.
    const std::string& text = j.get_ref<const std::string&>();
    for (const auto& [v, name] : names) {
        if (text == name) {
            out = v;
            return;
        }
    }
    throw nlohmann::json::other_error::create(
        501, std::string("unknown ") + what + " '" + text + "'", &j);
}
}  // namespace

void to_json(nlohmann::json& j, const UIScrollView::Movement& m) {
    enumToJson(j, m, kMovements);
}
void from_json(const nlohmann::json& j, UIScrollView::Movement& m) {
    enumFromJson(j, m, kMovements, "scroll movement");
}
void to_json(nlohmann::json& j, const UIScrollView::DragEffect& e) {
    enumToJson(j, e, kEffects);
}
void from_json(const nlohmann::json& j, UIScrollView::DragEffect& e) {
    enumFromJson(j, e, kEffects, "drag effect");
}

UIPanel* UIScrollView::panel() const {
    return getComponent<UIPanel>();
}

// Measured in the view's own space, so moving the view's object does not by itself change the
// result; scrolling shows up in the clip area instead.
engine::Bounds UIScrollView::bounds() const {
    return calculateRelativeWidgetBounds(transform(), transform());
}

Vec4 UIScrollView::clipArea() const {
    UIPanel* p = panel();
    if (!p) return {};
    Vec4 r = p->finalClipRegion();
    // x and y are the centre, z and w the size. Softness is taken off both sides: a region 200
    // wide with a softness of 10 leaves 180, and the size never drops below zero.
    if (p->clipping() == Clipping::SoftClip) {
        Vec2 s = p->clipSoftness();
        r.z = std::max(0.0f, r.z - 2 * s.x);
        r.w = std::max(0.0f, r.w - 2 * s.y);
    }
    return r;
}

bool UIScrollView::canMoveHorizontally() const {
    return m_movement == Movement::Horizontal || m_movement == Movement::Unrestricted ||
           (m_movement == Movement::Free && m_customMovement.x != 0);
}

bool UIScrollView::canMoveVertically() const {
    return m_movement == Movement::Vertical || m_movement == Movement::Unrestricted ||
           (m_movement == Movement::Free && m_customMovement.y != 0);
}

bool UIScrollView::shouldMoveHorizontally() const {
    if (!canMoveHorizontally() || !panel()) return false;
    return bounds().size.x > clipArea().z + kInside;
}

bool UIScrollView::shouldMoveVertically() const {
    if (!canMoveVertically() || !panel()) return false;
    return bounds().size.y > clipArea().w + kInside;
}

bool UIScrollView::shouldMove() const {
    // With the option off, presses and wheel steps are accepted even when the content fits or
    // there is no panel.
    if (!m_disableDragIfFits) return true;
    return shouldMoveHorizontally() || shouldMoveVertically();
}

Vec3 UIScrollView::mask(Vec3 v) const {
    switch (m_movement) {
        case Movement::Horizontal:
            return {v.x, 0, 0};
        case Movement::Vertical:
            return {0, v.y, 0};
        case Movement::Unrestricted:
            return {v.x, v.y, 0};
        // The factors scale each axis: customMovement (1, 0.5) turns a move of (10, 20) into (10,
        // 10).
        case Movement::Free:
            return {v.x * m_customMovement.x, v.y * m_customMovement.y, 0};
    }
    return v;
}

// Goes from pixels to root units, to world space, to the parent's space. With an adjustment of 2,
// a drag of 10 pixels is 20 root units before the transforms apply. Without a UIRoot the scaled
// pixels count as world units, and without a parent the world vector is the result.
Vec3 pixelsToParentUnits(const engine::GameObject& object, Vec2 pixels) {
    float adjustment = UIRoot::getPixelSizeAdjustment(object);
    Vec3 units{pixels.x * adjustment, pixels.y * adjustment, 0};
    Vec3 world = units;
    if (UIRoot* root = object.getComponentInParent<UIRoot>()) {
        world = root->transform().transformVector(units);
    }
    engine::Transform* parent = object.transform().parent();
    return parent ? parent->inverseTransformVector(world) : world;
}

Vec3 UIScrollView::pixelsToParentUnits(Vec2 pixels) const { return gui::pixelsToParentUnits(*gameObject(), pixels); }

// ---- input ----

void UIScrollView::press(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        // A refused press leaves m_pressed false, so the drags and the release that follow it are
        // ignored too.
        if (!shouldMove()) return;
        m_pressed = true;
        m_dragStarted = false;
        m_touchId = UICamera::currentTouchId();
        cancelMovement();
        return;
    }
    if (!m_pressed) return;
    m_pressed = false;
    m_touchId = -1;
    if (m_restrictWithinPanel) restrictWithinBounds(m_dragEffect == DragEffect::None);
    if (m_dragStarted) {
        // Cleared before the callbacks run, so isDragging() is already false inside
        // onDragFinished.
        m_dragStarted = false;
        onDragFinished.invoke();
    }
}

void UIScrollView::drag(Vec2 pixelDelta) {
    if (!m_pressed || !isActiveAndEnabled()) return;
    int touch = UICamera::currentTouchId();
    // Steps from another finger are dropped, but only when both touch ids are known, that is, not
    // negative.
    if (m_touchId >= 0 && touch >= 0 && touch != m_touchId) return;
    if (UICamera::TouchState* t = UICamera::currentTouch()) {
        t->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    }
    // A handler of onDragStarted may destroy this view; the reference then reads as null and no
    // member is touched afterwards.
    engine::Ref<UIScrollView> self(this);
    if (!m_dragStarted) {
        m_dragStarted = true;
        onDragStarted.invoke();
        if (!self) return;
    }
    Vec3 offset = mask(pixelsToParentUnits(pixelDelta));
    // A sideways drag on a vertical view ends here with no move, though onDragStarted has already
    // run.
    if (offset.x == 0 && offset.y == 0) return;
    if (m_dragEffect != DragEffect::None) {
        // With the default amount of 35, a step of 10 units gives a boost of 3.5, of which the
        // blend adds 0.67, so momentum grows by about 2.35.
        Vec3 boosted = m_momentum + offset * (m_momentumAmount * 0.01f);
        m_momentum = Vec3::lerp(m_momentum, boosted, kBlend);
    }
    moveRelative(offset);
    if (m_restrictWithinPanel && m_dragEffect != DragEffect::MomentumAndSpring) {
        restrictWithinBounds(true);
    }
}

void UIScrollView::scroll(float delta) {
    if (!isActiveAndEnabled() || delta == 0 || !shouldMove()) return;
    // A momentum of v coasts v * rate / strength in all, so this coasts delta * factor.
    float v = delta * m_scrollWheelFactor * kMomentumStrength / kSpringVelocityRate;
    // Only the spring is stopped, since it would pull against the new momentum; existing momentum
    // stays, so quick wheel steps add up.
    disableSpring();
    // A view that can move both ways scrolls vertically. A positive delta moves the content down,
    // or to the right on a horizontal view.
    if (canMoveVertically()) {
        m_momentum += mask(Vec3{0, -v, 0});
    } else {
        m_momentum += mask(Vec3{v, 0, 0});
    }
}

// ---- moving ----

void UIScrollView::moveRelative(Vec3 relative) {
    engine::Transform& t = transform();
    // Both writes belong together: moving by (0, 30) raises the object by 30 and lowers the clip
    // offset by 30, so the visible window stays in place. Changing one alone would shift the
    // window.
    t.setLocalPosition(t.localPosition() + relative);
    if (UIPanel* p = panel()) p->setClipOffset(p->clipOffset() - Vec2{relative.x, relative.y});
}

void UIScrollView::moveAbsolute(Vec3 absolute) {
    engine::Transform* parent = transform().parent();
    moveRelative(parent ? parent->inverseTransformVector(absolute) : absolute);
}

bool UIScrollView::restrictWithinBounds(bool instant) {
    UIPanel* p = panel();
    if (!p || !p->constrainsContent()) return false;
    engine::Bounds b = bounds();
    Vec3 offset = p->calculateConstrainOffset(b.min().xy(), b.max().xy());
    // Axes the view cannot move on are left out, so content too wide for a vertical view is not
    // pulled sideways.
    if (!canMoveHorizontally()) offset.x = 0;
    if (!canMoveVertically()) offset.y = 0;
    offset.z = 0;
    if (offset.length() < kInside) return false;
    if (instant) {
        disableSpring();
        moveRelative(offset);
        m_momentum = Vec3::zero();
    } else {
        // The spring aims at the corrected position and gets there over later frames, so true is
        // returned before the content is back inside.
        SpringPanel::Begin(*gameObject(), transform().localPosition() + offset, kSpringStrength);
        m_momentum = Vec3::zero();
    }
    return true;
}

void UIScrollView::resetPosition() {
    cancelMovement();
    if (!panel()) return;
    engine::Bounds b = bounds();
    Vec4 area = clipArea();
    Vec3 offset;
    // With a clip area centred on y 0 and 200 high, the top edge is 100; content whose top is at
    // 60 moves up by 40.
    if (canMoveHorizontally()) offset.x = (area.x - area.z * 0.5f) - b.min().x;
    if (canMoveVertically()) offset.y = (area.y + area.w * 0.5f) - b.max().y;
    if (offset.x != 0 || offset.y != 0) moveRelative(offset);
}

void UIScrollView::cancelMovement() {
    m_momentum = Vec3::zero();
    disableSpring();
}

void UIScrollView::disableSpring() {
    if (SpringPanel* sp = getComponent<SpringPanel>()) sp->setEnabled(false);
}

void UIScrollView::onDisable() {
    // Dropping the press here means a later release returns early, so a drag cut short by
    // disabling does not run onDragFinished.
    m_pressed = false;
    m_dragStarted = false;
    m_touchId = -1;
}

void UIScrollView::lateUpdate() {
    double dt = world().time().unscaledDeltaTime();
    if (m_pressed) {
        // The returned move is ignored because the content follows the finger; only the decay
        // matters, so holding still before letting go weakens the coast.
        springDampen(m_momentum, kMomentumStrength, dt);
        return;
    }
    if (m_momentum.length() < kStopMomentum) {
        m_momentum = Vec3::zero();
        // m_moving makes the callback run once per coast. When a spring takes over, momentum is
        // zeroed, so this runs on the next frame even if the spring is still pulling.
        if (m_moving) {
            m_moving = false;
            onStoppedMoving.invoke();
        }
        return;
    }
    m_moving = true;
    Vec3 offset = mask(springDampen(m_momentum, kMomentumStrength, dt));
    moveRelative(offset);
    if (m_restrictWithinPanel) restrictWithinBounds(m_dragEffect != DragEffect::MomentumAndSpring);
}

void UIScrollView::describe(engine::Fields& f) {
    f.value("movement", &UIScrollView::m_movement)
        .value("dragEffect", &UIScrollView::m_dragEffect)
        .value("restrictWithinPanel", &UIScrollView::m_restrictWithinPanel)
        .value("disableDragIfFits", &UIScrollView::m_disableDragIfFits)
        .value("momentumAmount", &UIScrollView::m_momentumAmount)
        .value("scrollWheelFactor", &UIScrollView::m_scrollWheelFactor)
        .value("customMovement", &UIScrollView::m_customMovement);
}

}  // namespace gui

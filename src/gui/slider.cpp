/*
 * Keeps a bar's value clamped and snapped, shows it on the foreground widget and, for sliders,
 * derives it from the touch position. Changes go through setValue, which stores the value, redraws
 * through forceUpdate and then runs onChange. A slider's press or drag takes the path followTouch,
 * valueAt, setValue, so it obeys the same steps and callbacks. The foreground's full size is
 * remembered before the bar first resizes it, because its current size afterwards reflects the
 * value.
 */
#include "gui/slider.h"

#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/widget.h"

namespace gui {

namespace {

// Set only while a bar's onChange callbacks run; null outside them.
UIProgressBar* g_currentBar = nullptr;

constexpr std::array<std::pair<UIProgressBar::FillDirection, const char*>, 4> kDirections{{
    {UIProgressBar::FillDirection::LeftToRight, "LeftToRight"},
    {UIProgressBar::FillDirection::RightToLeft, "RightToLeft"},
    {UIProgressBar::FillDirection::BottomToTop, "BottomToTop"},
    {UIProgressBar::FillDirection::TopToBottom, "TopToBottom"},
}};

}  // namespace

void to_json(nlohmann::json& j, const UIProgressBar::FillDirection& d) {
    // A direction missing from the table leaves the JSON value as it was.
    for (const auto& [v, name] : kDirections) {
        if (v == d) j = name;
    }
}

void from_json(const nlohmann::json& j, UIProgressBar::FillDirection& d) {
    const std::string& text = j.get_ref<const std::string&>();
    for (const auto& [v, name] : kDirections) {
        if (text == name) {
            d = v;
            return;
        }
    }
    throw nlohmann::json::other_error::create(501, "unknown fill direction '" + text + "'", &j);
}

// ---- UIProgressBar ----

UIProgressBar* UIProgressBar::current() {
    return g_currentBar;
}

void UIProgressBar::setForeground(UIWidget* widget) {
    m_foreground = widget;
    // The size remembered from the old widget would scale the new one wrongly, so it is taken
    // again at the next need.
    m_fullSizeCaptured = false;
    forceUpdate();
}

void UIProgressBar::setFillDirection(FillDirection direction) {
    m_fillDirection = direction;
    forceUpdate();
}

void UIProgressBar::setNumberOfSteps(int steps) {
    m_numberOfSteps = std::max(0, steps);
    // Snaps the present value to the new steps; onChange runs only if that moves it.
    setValue(m_value);
}

bool UIProgressBar::isHorizontal() const {
    return m_fillDirection == FillDirection::LeftToRight ||
           m_fillDirection == FillDirection::RightToLeft;
}

bool UIProgressBar::isInverted() const {
    return m_fillDirection == FillDirection::RightToLeft ||
           m_fillDirection == FillDirection::TopToBottom;
}

float UIProgressBar::snapped(float value) const {
    value = std::clamp(value, 0.0f, 1.0f);
    if (m_numberOfSteps < 2) return value;
    float last = static_cast<float>(m_numberOfSteps - 1);
    // With 5 steps the values are 0, 0.25, 0.5, 0.75 and 1: 0.6 * 4 = 2.4 rounds to 2 and gives
    // 0.5. Fewer than two steps return early, which also avoids dividing by zero.
    return std::round(value * last) / last;
}

engine::Vec2 UIProgressBar::fullSize() const {
    // Filled lazily from a const method, hence the mutable fields. While there is no foreground
    // nothing is marked as captured, so a later call tries again.
    if (!m_fullSizeCaptured) {
        if (UIWidget* w = m_foreground.get()) {
            m_fullSize = {static_cast<float>(w->width()), static_cast<float>(w->height())};
            m_fullSizeCaptured = true;
        }
    }
    return m_fullSize;
}

void UIProgressBar::setValue(float value) {
    // NaN compares unequal to everything, so it would pass the change test below on each call.
    if (std::isnan(value)) {
        engine::Log::warningf("UIProgressBar on '{}': a NaN value is refused",
                              gameObject()->path());
        return;
    }
    float v = snapped(value);
    // Compared after snapping: with 5 steps and a value of 0.5, setting 0.6 changes nothing and
    // runs no callback.
    if (v == m_value) return;
    m_value = v;
    forceUpdate();
    // A callback may set another bar's value; restoring the previous pointer lets the outer
    // callbacks see their own bar again.
    UIProgressBar* previous = g_currentBar;
    g_currentBar = this;
    onChange.invoke();
    g_currentBar = previous;
}

void UIProgressBar::forceUpdate() {
    UIWidget* fg = m_foreground.get();
    if (!fg) return;
    // A filled sprite keeps its size and takes the value as its fill amount, so this path never
    // needs the full size.
    if (auto* sprite = dynamic_cast<UISprite*>(fg);
        sprite && sprite->type() == UISprite::Type::Filled) {
        sprite->setFillDirection(isHorizontal() ? UISprite::FillDirection::Horizontal
                                                : UISprite::FillDirection::Vertical);
        sprite->setInvert(isInverted());
        sprite->setFillAmount(m_value);
        return;
    }
    engine::Vec2 full = fullSize();
    // A foreground 200 wide at value 0.25 becomes 50 wide.
    int size = static_cast<int>(std::lround((isHorizontal() ? full.x : full.y) * m_value));
    // Below the widget's minimum nothing should show, rather than a sliver of minimum size.
    fg->setEnabled(size >= (isHorizontal() ? fg->minWidth() : fg->minHeight()));
    if (isHorizontal()) {
        fg->setWidth(size);
    } else {
        fg->setHeight(size);
    }
}

void UIProgressBar::awake() {
    // Fields write m_value directly, bypassing setValue, so it is clamped and snapped here;
    // onChange does not run.
    m_value = snapped(m_value);
    forceUpdate();
}

void UIProgressBar::describe(engine::Fields& f) {
    f.ref("foreground", &UIProgressBar::m_foreground)
        .value("fillDirection", &UIProgressBar::m_fillDirection)
        .value("numberOfSteps", &UIProgressBar::m_numberOfSteps)
        .value("value", &UIProgressBar::m_value);
}

// ---- UISlider ----

float UISlider::valueAt(engine::Vec3 worldPoint) const {
    UIWidget* fg = m_foreground.get();
    if (!fg) return m_value;
    engine::Vec3 local = fg->transform().inverseTransformPoint(worldPoint);
    engine::Vec2 full = fullSize();
    engine::Vec2 pivot = fg->pivotOffset();
    float v;
    if (isHorizontal()) {
        // Adding the pivot's share measures from the left edge: at full width 200 and pivot 0.5, a
        // local x of 50 gives (50 + 100) / 200 = 0.75, or 0.25 on a right-to-left bar. A zero size
        // counts as 0 before inversion.
        v = full.x > 0 ? (local.x + pivot.x * full.x) / full.x : 0;
    } else {
        v = full.y > 0 ? (local.y + pivot.y * full.y) / full.y : 0;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    return isInverted() ? 1 - v : v;
}

void UISlider::followTouch() {
    UIWidget* fg = m_foreground.get();
    UICamera* cam = UICamera::currentCamera();
    engine::Camera* camera = cam ? cam->cachedCamera() : nullptr;
    // Without a foreground or a current UI camera there is nothing to cast against, so the value
    // stays; a ray that misses the plane below has the same result.
    if (!fg || !camera) return;
    engine::Ray ray = camera->screenPointToRay(UICamera::lastTouchPosition());
    engine::Plane plane(fg->transform().forward(), fg->transform().position());
    float enter = 0;
    if (!plane.raycast(ray, enter)) return;
    setValue(valueAt(ray.at(enter)));
}

void UISlider::onPress(bool pressed) {
    // The value jumps to the touch as soon as it lands; the release changes nothing.
    if (pressed && isActiveAndEnabled()) followTouch();
}

void UISlider::onDrag(engine::Vec2) {
    // The delta is ignored: the value comes from the touch's absolute position, so rounding does
    // not build up over a drag.
    if (isActiveAndEnabled()) followTouch();
}

void UISlider::describe(engine::Fields& f) {
    UIProgressBar::describe(f);
}

}  // namespace gui

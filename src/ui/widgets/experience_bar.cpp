/*
 * Turns a value and a total into a fill between valueMin and valueMax and writes it to the bar's
 * scale or size. The fill is written by setBar, called at once from setValue or step by step from
 * onProgress after scroll_to has stored the start, the target and the final pair. Animation
 * distances are measured from valueMin, which is added back just before drawing. The preview works
 * apart from this, reading the bar's size and the fill that setBar last stored.
 */
#include "ui/widgets/experience_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/tweens.h"
#include "script/animation_curve_manager.h"
#include "ui/widgets/rounding.h"

namespace ui {

namespace {

// val / total clamped to [0, 1]; a total of 0 is a whole bar.
double fractionOf(double val, double total) {
    if (total == 0) return 1;
    return std::clamp(val / total, 0.0, 1.0);
}

}  // namespace

ExperienceBar::ExperienceBar() {
    // Idle until an animation starts.
    setEnabled(false);
}

void ExperienceBar::setValue(double val, double total) {
    setEnabled(false);
    if (!bar) return;
    const double range = valueMax - valueMin;
    // The quotient is not limited here: 3 of 2 with a range of 0 to 1 gives 1.5, which setBar cuts
    // to 1.
    const double fill = total == 0 ? valueMax : valueMin + (val / total) * range;
    setBar(static_cast<float>(fill));
}

void ExperienceBar::setBar(float v) {
    if (!bar) return;
    v = std::clamp(v, valueMin, valueMax);
    if (mode == Mode::Scale) {
        // std::clamp lets NaN through, so this test keeps it out of the transform.
        if (!std::isnan(v)) {
            engine::Transform& t = bar->transform();
            engine::Vec3 s = t.localScale();
            (direction == Direction::Horizontal ? s.x : s.y) = v;
            t.setLocalScale(s);
        }
    } else {
        const int size = roundHalfEven(v);
        for (gui::UIWidget* w : {bar.get(), fullBar ? fullBar.get() : nullptr}) {
            if (!w) continue;
            if (direction == Direction::Horizontal) {
                w->setWidth(size);
            } else {
                w->setHeight(size);
            }
        }
        mCurrentBarValur = v;
    }
    const float range = valueMax - valueMin;
    mCurrentRatio = range != 0 ? (v - valueMin) / range : 0;
    if (fullBar) {
        const float s = mCurrentRatio > 0.3f ? 1.0f : 0.0f;
        fullBar->transform().setLocalScale({s, s, s});
    }
}

float ExperienceBar::barFill() const {
    if (mode == Mode::Scale) {
        const engine::Vec3 s = bar->transform().localScale();
        return direction == Direction::Horizontal ? s.x : s.y;
    }
    return static_cast<float>(direction == Direction::Horizontal ? bar->width() : bar->height());
}

void ExperienceBar::scroll_to(double val, double total, int circles, float delayTime,
                              float runDuration) {
    // 1.
    mVal = val;
    mTotal = total;
    if (!bar) return;
    const float range = valueMax - valueMin;
    if (range == 0) {
        // An empty range has nothing to travel: show the end state at once.
        setValue(val, total);
        return;
    }
    // 2.
    mStartBarValue = barFill() - valueMin;
    mLastBarValue = mStartBarValue;
    // 3.
    const double fraction = fractionOf(val, total);
    // Whole wraps are added as full ranges. With a range of 200, a fill of 100, one circle and 1
    // of 4, the bar travels from 100 to 250 and wraps at 200.
    mTargetBarValue = static_cast<float>((circles + fraction) * range);
    // 4.
    if (runDuration <= 0) {
        // A target of 1.25 bars at 0.8 s each takes 1 s; the starting fill is not subtracted.
        runDuration = static_cast<float>(std::fabs((circles + fraction) * periodCircle));
    }
    // 5.
    script::TweenerBase::Begin<ExperienceBar>(*gameObject(), std::max(runDuration, 0.001f));
    delay = delayTime;
}

// With a range of 200 and a journey from 100 to 250, p = 0.8 gives x = 220 and y = 20. If the
// previous step stood at 190, that is a drop of more than 0.1, so onUpdate reports the wrap.
void ExperienceBar::onProgress(float p) {
    const float range = valueMax - valueMin;
    // 1. The remainder keeps the sign; an exact 0 is a full bar.
    const float x = mStartBarValue + (mTargetBarValue - mStartBarValue) * p;
    float y = std::fmod(x, range);
    if (y == 0) y = range;
    setBar(valueMin + y);
    // 2. A drop of more than 0.1 is a wrap.
    engine::Ref<ExperienceBar> self(this);
    if (mLastBarValue > y + 0.1f && onUpdate) onUpdate(*this);
    // The callback may destroy this bar; self is then empty and no member may be touched any more.
    if (!self) return;
    // 3.
    mLastBarValue = y;
    // 4.
    if (p >= 1) {
        // The stored pair sets the exact end fill and disables the tween before onAnimFinish runs,
        // so a scroll started by the handler is not stopped by this call.
        setValue(mVal, mTotal);
        if (onAnimFinish) onAnimFinish(*this);
    }
}

void ExperienceBar::prospective(double val, double total, bool full, float runDuration) {
    if (mode != Mode::Dimensions || !prospectiveBar || !bar) return;
    // 1.
    const engine::Vec3 at = bar->transform().localPosition();
    engine::Vec3 start;
    if (direction == Direction::Horizontal) {
        // The preview starts valueMin before the end of the fill and is valueMin longer than the
        // gain. With valueMin 20, valueMax 220 and a bar at x = 0 that is 120 wide, 1 of 4 gives d
        // = 50, so the preview starts at x = 100 and is 70 wide.
        start = {at.x + bar->width() - valueMin, at.y, 0};
    } else {
        start = {at.x, at.y + bar->height() - valueMin, 0};
    }
    // 2.
    const double range = valueMax - valueMin;
    const double d = full ? valueMax - mCurrentBarValur : fractionOf(val, total) * range;
    // 3.
    gui::UIWidget& preview = *prospectiveBar;
    preview.gameObject()->setActive(true);
    const int size = roundHalfEven(static_cast<float>(std::min<double>(valueMax, valueMin + d)));
    if (direction == Direction::Horizontal) {
        preview.setWidth(size);
    } else {
        preview.setHeight(size);
    }
    preview.transform().setLocalPosition(start);
    // 4.
    if (auto* pulse = gui::TweenAlpha::Begin(*preview.gameObject(), runDuration, 1.0f)) {
        pulse->setFrom(0);
        pulse->setStyle(gui::TweenStyle::PingPong);
        auto curve = script::AnimationCurveManager::Instance().GetAnimationCurve(
            script::AnimationCurveManager::Method::CubicEaseInOut);
        if (curve) pulse->setAnimationCurve(*curve);
    }
}

void ExperienceBar::closeProspective() {
    if (!prospectiveBar) return;
    prospectiveBar->setAlpha(0);
    prospectiveBar->gameObject()->setActive(false);
}

void ExperienceBar::describe(engine::Fields& f) {
    f.value("mode", &ExperienceBar::mode)
        .value("direction", &ExperienceBar::direction)
        .ref("bar", &ExperienceBar::bar)
        .ref("fullBar", &ExperienceBar::fullBar)
        .ref("prospectiveBar", &ExperienceBar::prospectiveBar)
        .value("valueMin", &ExperienceBar::valueMin)
        .value("valueMax", &ExperienceBar::valueMax)
        .value("periodCircle", &ExperienceBar::periodCircle);
}

}  // namespace ui

/*
 * Counts down towards a target moment on the real-time clock instead of subtracting frame times,
 * so frame rate causes no drift. Setting a countdown stores total and target, then primes the
 * current value so that the next update shows it. Each update compares the remaining time with the
 * last value kept, and only a change rewrites the label and calls back; a kept value of -1 means
 * finished and ends the counting.
 */
#include "ui/widgets/ui_label_count_down.h"

#include <cmath>

#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace ui {

UILabelCountDown* UILabelCountDown::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UILabelCountDown>();
}

UILabelCountDown* UILabelCountDown::Set(engine::GameObject& go, int32_t totalTime) {
    UILabelCountDown* c = Get(go);
    if (!c) return nullptr;
    c->mTotalTime = totalTime;
    c->mTargetTime = totalTime + c->realNow();
    return c->begin();
}

UILabelCountDown* UILabelCountDown::Set(engine::GameObject& go, int32_t totalTime,
                                        std::string format) {
    UILabelCountDown* c = Get(go);
    if (!c) return nullptr;
    c->formatTpl = std::move(format);
    // The template is stored first, because a total below 1 writes the label inside this call.
    return Set(go, totalTime);
}

UILabelCountDown* UILabelCountDown::Set(engine::GameObject& go, int64_t total, std::string format,
                                        bool /*milli*/) {
    UILabelCountDown* c = Get(go);
    if (!c) return nullptr;
    c->mTolalMilliTime = total;
    c->formatTpl = std::move(format);
    c->mTargetMilliTime = total + c->realNowMilli();
    return c->begainMilli();
}

void UILabelCountDown::Stop(engine::GameObject& go) {
    if (auto* c = go.getComponent<UILabelCountDown>()) c->stop();
}

void UILabelCountDown::Restart(engine::GameObject& go) {
    // The target does not move during a stop, so the display jumps to the time left.
    if (auto* c = go.getComponent<UILabelCountDown>()) c->restart();
}

UILabelCountDown* UILabelCountDown::begin() {
    mRunning = true;
    // One more than the highest remaining value, so the first update sees a change: a total of 10
    // starts at 11 and shows 10.
    mCurSecs = mTotalTime + 1;
    // Update skips the seconds part for totals below 1, so the zero has to be written here.
    if (mTotalTime < 1) write(0, false);
    return this;
}

UILabelCountDown* UILabelCountDown::begainMilli() {
    mRunning = true;
    mCurMilliSecs = mTolalMilliTime + 1000;
    if (mTolalMilliTime < 1) write(0, true);
    return this;
}

double UILabelCountDown::realNow() const {
    return world().time().realtimeSinceStartup();
}

int64_t UILabelCountDown::realNowMilli() const {
    return static_cast<int64_t>(realNow() * 1000.0);
}

void UILabelCountDown::write(int64_t value, bool milli) {
    if (formatTpl.empty()) return;
    if (!mLabel) mLabel = engine::Ref<gui::UILabel>(getComponent<gui::UILabel>());
    if (!mLabel) return;
    // FormatTime takes 32 bits; a remaining time past 24 days is shown as that limit.
    const auto shown = static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
    mLabel->setText(core::LanguageUtil::FormatTime(shown, formatTpl, milli));
}

void UILabelCountDown::start() {
    mLabel = engine::Ref<gui::UILabel>(getComponent<gui::UILabel>());
    if (mTotalTime < 1 && mTolalMilliTime < 1) write(0, false);
}

void UILabelCountDown::update() {
    // 1. Milliseconds: an unchanged value ends the step for this frame.
    if (mRunning && mTolalMilliTime > 0 && mCurMilliSecs >= 0) {
        const int64_t remaining = mTargetMilliTime - realNowMilli();
        const int64_t keep = remaining < 0 ? -1 : remaining;
        if (keep == mCurMilliSecs) return;
        mCurMilliSecs = keep;
        write(std::max<int64_t>(remaining, 0), true);
        engine::Ref<UILabelCountDown> self(this);
        if (onCountDown) onCountDown(*this);
        if (!self) return;
        // Checked again after the callback: if that began a new countdown, the value is no longer
        // -1 and the end is not reported.
        if (mCurMilliSecs == -1 && onFinish) onFinish(*this);
        if (!self) return;
    }
    // 2. Whole seconds, rounded up.
    if (mTotalTime > 0 && mCurSecs >= 0 && mRunning) {
        // With 2.3 s left this gives 3. From the target until one second past it the result is 0,
        // so -1 and onFinish come a full second after the target.
        const auto remaining = static_cast<int32_t>(std::ceil(mTargetTime - realNow()));
        const int32_t keep = remaining < 0 ? -1 : remaining;
        if (keep == mCurSecs) return;
        mCurSecs = keep;
        write(std::max(remaining, 0), false);
        engine::Ref<UILabelCountDown> self(this);
        if (onCountDown) onCountDown(*this);
        if (!self) return;
        if (mCurSecs == -1 && onFinish) onFinish(*this);
    }
}

}  // namespace ui

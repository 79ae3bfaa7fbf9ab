#include "ui/widgets/ui_label_number_scroll.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"

namespace ui {

UILabelNumberScroll* UILabelNumberScroll::Get(engine::GameObject& go) {
    return go.getOrAddComponent<UILabelNumberScroll>();
}

UILabelNumberScroll* UILabelNumberScroll::Set(engine::GameObject& go, int32_t startN, int32_t endN,
                                              float totalT, float delayT) {
    UILabelNumberScroll* c = Get(go);
    if (!c) return nullptr;
    c->mStartNumber = startN;
    c->mEndNumber = endN;
    c->mtotalTime = totalT;
    c->mdelayTime = delayT;
    return c->begin();
}

void UILabelNumberScroll::Stop(engine::GameObject& go) {
    if (auto* c = go.getComponent<UILabelNumberScroll>()) c->stop();
}

void UILabelNumberScroll::Restart(engine::GameObject& go) {
    if (auto* c = go.getComponent<UILabelNumberScroll>()) c->restart();
}

UILabelNumberScroll* UILabelNumberScroll::begin() {
    mRunning = true;
    mCurrentTime = -mdelayTime;
    mDeltaTime = mtotalTime != 0 ? 1.0 / mtotalTime : 0;
    mDistance = mEndNumber - mStartNumber;
    // A reused component counts from its new start, not from the number it reached before
    // (which could leave it at or past the new end for good).
    mCurrentNumber = std::min(mStartNumber, mEndNumber - 1);
    return this;
}

void UILabelNumberScroll::write(int32_t number) {
    if (!mLabel) mLabel = engine::Ref<gui::UILabel>(getComponent<gui::UILabel>());
    if (mLabel) mLabel->setText("x" + std::to_string(number));
}

void UILabelNumberScroll::start() {
    write(mStartNumber);
}

void UILabelNumberScroll::update() {
    // 1. Done, unset or stopped.
    if (mCurrentNumber >= mEndNumber || mtotalTime <= 0 || !mRunning) return;
    // 2. The delay.
    mCurrentTime += world().time().deltaTime();
    if (mCurrentTime <= 0) return;
    // 3. Linear in time, truncated towards zero, never past the end.
    const auto step = static_cast<int64_t>(mCurrentTime * mDeltaTime * mDistance);
    const int32_t number = static_cast<int32_t>(std::min<int64_t>(mStartNumber + step, mEndNumber));
    mCurrentNumber = number;
    write(number);
    // 4.
    engine::Ref<UILabelNumberScroll> self(this);
    if (onCountUp) onCountUp(*this);
    if (!self) return;
    if (mCurrentNumber >= mEndNumber && onFinish) {
        onFinish(*this);
        if (self) mRunning = false;
    }
}

}  // namespace ui

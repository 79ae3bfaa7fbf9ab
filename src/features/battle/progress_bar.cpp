#include "features/battle/progress_bar.h"

#include <algorithm>

#include "engine/log.h"

namespace battle {

using engine::Log;

void ProgressBar::setScaleMin(float value) {
    if (value < 0) {
        Log::error("the ScaleMin less than 0,Please Check it ");
        value = 0;
    }
    mScaleMin = value;
}

void ProgressBar::setScaleMax(float value) {
    value = std::max(value, mScaleMin);
    if (value < 0) {
        Log::error("the ScaleMax less than 0,Please Check it ");
        value = 0;
    }
    mScaleMax = value;
}

void ProgressBar::setBloodCurrent(float value) {
    if (value < 0) {
        Log::error("the CurrentBlood less than 0,Please Check it ");
        value = 0;
    }
    mBloodCurrent = value;
    setValue(value, 0.01f);
}

void ProgressBar::setBloodMax(float value) {
    if (value < 0) {
        Log::error("the MaxBlood less than 0,Please Check it ");
        value = 0;
    }
    // A maximum of 0 leaves the bar without a scale: it draws nothing and warns.
    LengthPerblood = value > 0 ? 1 / value : 0;
    mBloodMax = value;
    setValue(mBloodCurrent, 0.01f);
}

void ProgressBar::setValue(float val, float time) {
    if (val < 0) {
        Log::warning("the CurrentBlood less than 0,Please Check it ");
        val = 0;
    }
    mCurrentTime = 0;
    mVal = mBloodCurrent;
    mTime = std::max(time, 0.0f);
    // A change of no length moves nothing (and divides by nothing).
    AddPerTime = mTime > 0 ? (val - mBloodCurrent) / mTime : 0;
    mBloodCurrent = val;
}

void ProgressBar::update(float deltaTime) {
    if (mTime <= 0) return;
    if (mTime > mCurrentTime) {
        setBar(mCurrentTime * AddPerTime);
        mCurrentTime += deltaTime;
        return;
    }
    m_scaleX = std::min(mScaleMax, mBloodCurrent * LengthPerblood * mScaleMax);
    if (mCallBack) mCallBack(*this);
    mTime = 0;
    mCurrentTime = 0;
    mVal = 0;
}

void ProgressBar::setBar(float barValue) {
    if (LengthPerblood == 0) {
        Log::warning("make sure your BloodMax");
        return;
    }
    const float v = mVal + barValue;
    if (mode == Mode::Scale) {
        const float x = mScaleMin + v * LengthPerblood * (mScaleMax - mScaleMin);
        m_scaleX = x >= mScaleMax ? mScaleMax : x;
    } else {
        m_fill = std::min(LengthPerblood * v, 1.0f);
    }
    if (mCallBack) mCallBack(*this);
}

}  // namespace battle

/*
 * Turns a life or anger value into the drawn length of a bar and moves that length over time.
 * setValue stores the target and the speed, and update, called once per frame, draws the way there
 * through setBar and then the end state, reporting each drawing to mCallBack. The setters for the
 * current value and the maximum start a very short change, so their effect shows on later updates.
 * Until setBloodMax gets a positive maximum, setBar has no scale and draws nothing.
 */
#include "features/battle/progress_bar.h"

#include <algorithm>

#include "assets/mesh/sprite_3d.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/transform.h"

namespace features::battle {

using engine::Log;

namespace {

// Shows the drawn x scale or fill amount on the bar sprite, y and z kept.
void drawOn(assets::Sprite3D* sprite, ProgressBar::Mode mode, float scaleX, float fill) {
    if (!sprite) return;
    if (mode == ProgressBar::Mode::Scale) {
        engine::Vec3 scale = sprite->transform().localScale();
        scale.x = scaleX;
        sprite->transform().setLocalScale(scale);
    } else {
        sprite->setFillAmount(fill);
    }
}

void drawScale(assets::Sprite3D* sprite, float scaleX) {
    if (!sprite) return;
    engine::Vec3 scale = sprite->transform().localScale();
    scale.x = scaleX;
    sprite->transform().setLocalScale(scale);
}

assets::MeshData entryOf(assets::Sprite3D& sprite) {
    assets::MeshData entry;
    entry.meshFilter = engine::Ref<engine::MeshFilter>(sprite.SpriteMesh());
    entry.tex = sprite.SpriteTexture();
    return entry;
}

}  // namespace

// The background goes first and a missing sprite is left out, so the list holds zero to two
// entries.
std::vector<assets::MeshData> ProgressBar::BarMesh() const {
    std::vector<assets::MeshData> list;
    if (bg) list.push_back(entryOf(*bg));
    if (bar) list.push_back(entryOf(*bar));
    return list;
}

void ProgressBar::setIsValid(bool valid) {
    if (bar) bar->setIsValid(valid);
    if (bg) bg->setIsValid(valid);
}

void ProgressBar::setScaleMin(float value) {
    if (value < 0) {
        Log::error("the ScaleMin less than 0,Please Check it ");
        value = 0;
    }
    mScaleMin = value;
}

void ProgressBar::setScaleMax(float value) {
    // The maximum can't fall below the minimum in force, so set the minimum first when changing
    // both.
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
    // The target already equals the current value here, so the speed is 0 and the bar jumps to the
    // new value instead of gliding.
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
    // Redraws the unchanged value against the new maximum. A change still running is replaced, and
    // the bar goes straight to its target.
    setValue(mBloodCurrent, 0.01f);
}

// Going from 100 to 40 in 0.5 seconds starts at mVal 100 with a speed of -120 per second, while
// BloodCurrent() already answers 40.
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
    // Draws before adding the frame's time, so the first frame shows the start value. In that
    // example, frames of 0.2 seconds draw 100, 76 and 52, and the fourth update draws the end.
    if (mTime > mCurrentTime) {
        setBar(mCurrentTime * AddPerTime);
        mCurrentTime += deltaTime;
        return;
    }
    // The end is computed from the target, not from the elapsed time, so a long last frame can't
    // overshoot.
    m_scaleX = std::min(mScaleMax, mBloodCurrent * LengthPerblood * mScaleMax);
    drawScale(bar.get(), m_scaleX);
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
    // barValue is the distance from the start value, not the value itself. With the default scale
    // of 0 to 106 and a maximum of 100, a value of 50 draws an x scale of 53, or a fill of 0.5 in
    // the other mode; both are capped at the full bar.
    const float v = mVal + barValue;
    if (mode == Mode::Scale) {
        const float x = mScaleMin + v * LengthPerblood * (mScaleMax - mScaleMin);
        m_scaleX = x >= mScaleMax ? mScaleMax : x;
    } else {
        m_fill = std::min(LengthPerblood * v, 1.0f);
    }
    drawOn(bar.get(), mode, m_scaleX, m_fill);
    if (mCallBack) mCallBack(*this);
}

}  // namespace features::battle

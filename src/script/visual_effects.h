// Small behaviours that animate something without a tween of their own: a number counting up
// in a label, a face sweeping left and right through sprite frames, a shader timer and
// scrolling texture offsets.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tween_curve.h"
#include "gui/tweens.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace script {

// Counts a label from oldNum to newNum over `duration` seconds of scaled time, writing
// `format` with "{0}" replaced by the number, then removes itself the frame after.
class NumberRollCommon final : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> ul;
    int64_t oldNum = 0;
    int64_t newNum = 0;
    float duration = 0;
    std::string format;

    // Starts a roll on the label's object, reusing its roll; nothing without a label.
    static void Init(gui::UILabel* label, int64_t oldNum, int64_t newNum, float duration,
                     std::string format);
    void SetData(gui::UILabel* label, int64_t oldNum, int64_t newNum, float duration,
                 std::string format);

    // Seconds left of the roll.
    double curTime() const { return mCurTime; }

    void update() override;

private:
    double mCurTime = 0;
};

class BeatFaceAnimation final : public engine::Behaviour {
public:
    enum class AniDir : int32_t { ToLeft = 0, ToRight = 1 };

    BeatFaceAnimation();
    static void describe(engine::Fields& fields);

    float m_aniTime = 1;
    gui::AnimationCurve m_curve;
    AniDir m_startDir = AniDir::ToLeft;
    engine::Vec3 m_rightPos{68, 0, 0};
    engine::Vec3 m_leftPos{-68, 0, 0};
    std::vector<std::string> mSpriteNames;
    int mPerRound = 40;

    void BeginAnimation();
    // The turn at the end of each sweep.
    void SetDirection();
    void RefreshIcon() {}

    AniDir direction() const { return m_aniDir; }
    gui::TweenPosition* tween() const { return mTp.get(); }

    void start() override;
    void update() override;

private:
    engine::Ref<gui::TweenPosition> mTp;
    engine::Ref<gui::UISprite> mSprite;
    int mFrameIndex = -1;
    AniDir m_aniDir = AniDir::ToLeft;
};

// Writes "gTimer" = sin(real seconds since start-up * Speed) into the object's shared material
// every frame, so every object sharing the material sees it.
class ShaderTimer final : public engine::Behaviour {
public:
    enum class TimerMode : int32_t { Sin = 0 };

    static void describe(engine::Fields& fields);

    TimerMode _TimeMode = TimerMode::Sin;
    float Speed = 1;

    void start() override;
    void update() override;

private:
    std::shared_ptr<engine::Material> _material;
};

// Sets the texture offsets "_MainTex", "_Tex2" and "_Cutout" of the object's shared material
// from the scaled time since start, every frame.
class ScrollUV final : public engine::Behaviour {
public:
    static void describe(engine::Fields& fields);

    float MainTex_ScrollSpeed_X = 0;
    float MainTex_ScrollSpeed_Y = 0.5f;
    float Tex2_ScrollSpeed_X = 0;
    float Tex2_ScrollSpeed_Y = 0.3f;
    float Mask_ScrollSpeed_X = 0;
    float Mask_ScrollSpeed_Y = 0.3f;

    static std::shared_ptr<engine::Material> getMaterial(const engine::Renderer* renderer);
    bool hasRender() const { return mRender; }

    void update() override;

private:
    bool mRender = false;
};

}  // namespace script

// Animations on the toolkit's texture widgets: `UITextureAnimation` plays a sprite sheet by
// moving the texture rectangle cell by cell (scaled time), `TextureFrameAnimation` plays a
// list of texture widgets as frames by showing one at a time (real time) and can mirror them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace gui {
class UITexture;
}

namespace ui {

class UITextureAnimation : public engine::Behaviour {
public:
    // Columns, rows, frames played (row by row from the top-left cell) and frames a second.
    int32_t mX = 1;
    int32_t mY = 1;
    int32_t mTotal = 1;
    float mFreq = 1;

    // Recomputes the frame time and the cell size; a grid size or frame count below 1 counts
    // as 1, and a rate of 0 or less stops the animation.
    void init();
    int32_t currentFrame() const { return mCurNum; }
    gui::UITexture* texture();

    void start() override { init(); }
    // At most one step per engine frame, the rest carried.
    void update() override;
    static void describe(engine::Fields& f);

private:
    float mDeltaT = 1;
    float mCurT = 0;
    int32_t mCurNum = 0;
    float mStepU = 1;
    float mStepV = 1;
    bool mStopped = false;
    engine::Ref<gui::UITexture> mTexture;
};

class TextureFrameAnimation : public engine::Behaviour {
public:
    std::vector<engine::Ref<gui::UITexture>> mTextures;
    int32_t mFPS = 30;

    // Mirrors (or unmirrors) every frame now; the start-up then leaves the frames alone.
    void SetMirror(bool mirror);
    // Applies the current mirroring to one frame: its rectangle's width is negated when
    // mirrored, so applying it twice unmirrors.
    void SetTexture(gui::UITexture* uiTexture);
    int32_t index() const { return mIndex; }

    void start() override;
    // Steps when the gathered real time exceeds 1 / mFPS; the rest is dropped.
    void update() override;
    static void describe(engine::Fields& f);

private:
    bool mMirror = false;
    float mDelta = 0;
    int32_t mIndex = 0;
    bool mIsSetMirror = false;
};

}  // namespace ui

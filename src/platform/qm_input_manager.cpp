/*
 * Works out how far to raise an input field so that the soft keyboard does not cover it, using the
 * scale and base position stored by Initialization, which must run first.
 */
#include "platform/qm_input_manager.h"

namespace platform {

void KeyboardLift::Initialization(float fixedScreenHeight, float baseRelativeToCameraBottom,
                                  int screenHeightPixels, float basePos) {
    mFixedScreenHeight = fixedScreenHeight;
    mBasePosRelativeToCameraBottom = baseRelativeToCameraBottom;
    // Layout units per pixel; the test avoids dividing by zero.
    mRadio =
        screenHeightPixels > 0 ? fixedScreenHeight / static_cast<float>(screenHeightPixels) : 0;
    mBasePos = basePos;
}

void KeyboardLift::reset(int keyboardHeight, float backgroundHeight, float backgroundPivotY) {
    if (keyboardHeight == 0) {
        mMovePos = mBasePos;
        return;
    }
    float k = mRadio * static_cast<float>(keyboardHeight);
    mKeyboardHeight = k;
    // Example: scale 0.5, keyboard 600 pixels, background 100 high with pivot 0.5 gives 300 + 50 =
    // 350; with the base 200 above the camera bottom, the field rises by 150.
    if (backgroundPivotY == 0.5f)
        k += backgroundHeight * 0.5f;
    else if (backgroundPivotY == 1.0f)
        k += backgroundHeight;
    mMovePos = k <= mBasePosRelativeToCameraBottom ? mBasePos
                                                   : mBasePos + k - mBasePosRelativeToCameraBottom;
}

}  // namespace platform

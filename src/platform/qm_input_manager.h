// The soft-keyboard messages end here; they change nothing on this client. The lift of an input
// field over the keyboard is the geometry of KeyboardLift.
#pragma once

#include "core/singleton.h"
#include "platform/layer_services.h"

namespace platform {

class QMInputManager : public core::Singleton<QMInputManager> {
public:
    void RegisterInput(void*) {}
    void UnRegisterInput(void*) {}
    void ShowKeyboard(int height) { m_lastHeight = height; }
    void HideKeyboard() { m_lastHeight = 0; }
    // The last height shown (inspection).
    int lastHeight() const { return m_lastHeight; }

private:
    friend class core::Singleton<QMInputManager>;
    QMInputManager() = default;
    int m_lastHeight = 0;
};

// Where an input field rests and where it rises while the soft keyboard is up, in the local
// height of the moved object.
class KeyboardLift {
public:
    // From the field's geometry: the UI's fixed screen height, the field origin's height above
    // the screen bottom, the screen height in pixels and the moved object's rest height.
    void Initialization(float fixedScreenHeight, float baseRelativeToCameraBottom,
                        int screenHeightPixels, float basePos);
    // The keyboard height in pixels and the background's height and vertical pivot (no
    // background: height 0); sets the lifted height.
    void reset(int keyboardHeight, float backgroundHeight = 0, float backgroundPivotY = 0);
    // The height to move to, or nothing when rest and lift are the same (no move).
    bool needsMove() const { return mBasePos != mMovePos; }

    float mBasePos = 0;
    float mMovePos = 0;
    float mBasePosRelativeToCameraBottom = 0;
    float mFixedScreenHeight = 0;
    float mRadio = 0;
    float mKeyboardHeight = 0;
};

}  // namespace platform

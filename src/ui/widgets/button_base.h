// Gives a button a string key and enters it in the process-wide key registry, through which
// the tutorial guide finds the button it must point at and learns when a key it waits for is
// there. The registry holds weak handles: a destroyed button's entry reads as absent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace ui {

class ButtonBase : public core::MonoBase {
public:
    // The object's component, added when missing, with its key set; null (and "gameobject is
    // null") for a missing object.
    // The name other code uses.
    static ButtonBase* Creat(engine::GameObject* go, const std::string& key);
    // The object of the live button registered under the key, or null.
    static engine::GameObject* GetBtn(std::string_view key);
    // Its world position, or zero.
    static engine::Vec3 GetBtnWorldPosition(std::string_view key);
    // While a guide runs: every live key containing `text` is announced ready.
    static void RefreshKey(std::string_view text);
    // Announces a non-empty key ready, registered or not.
    static void RefreshAppointKey(const std::string& key);
    static void SetEnableStage(int32_t stage) { stageSlot() = stage; }
    static int32_t mStage() { return stageSlot(); }
    // Empties the registry and the stage (tests).
    static void resetRegistry();
    static size_t registrySize();

    // An empty key changes nothing; otherwise the entry under the previous key goes (whichever
    // button it names) and this button is registered under the new one.
    void SetButtonKey(const std::string& key);
    const std::string& ButtonKey() const { return m_btnKey; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    void InitKey();
    static int32_t& stageSlot();

    std::string m_btnKey;
};

}  // namespace ui

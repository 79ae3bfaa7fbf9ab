// A recording stand-in for the process-wide hooks of the action player (quake, shake, sound,
// masks, scene effects), for tests of this module and of the subsystems that install the real
// ones. It installs itself on construction and puts the previous hooks back on destruction.
#pragma once

#include "script/action_player.h"

#include <string>
#include <vector>

namespace script {

class RecordingActionHooks {
public:
    struct Effect {
        int32_t id = 0;
        engine::Ref<engine::GameObject> parent;
        engine::Vec3 position, rotation;
    };

    RecordingActionHooks();
    ~RecordingActionHooks();
    RecordingActionHooks(const RecordingActionHooks&) = delete;
    RecordingActionHooks& operator=(const RecordingActionHooks&) = delete;

    // One line per call, in call order: "quake (1, 2, 3) 0.5", "shake Card (1, 0, 0) 0.3",
    // "sound hit_01", "showMask 0.5 10 0.8", "closeMask 0.25", "effect 1001 Card (0, 0, 2)
    // (0, 0, 45)". Numbers in their shortest form.
    std::vector<std::string> calls;
    std::vector<Effect> effects;
    // Objects the effect hook made ("effect_" + id under the parent), when makeEffectObjects.
    bool makeEffectObjects = false;

private:
    PlayEarthQuakeDelegate m_quake;
    PlayShakeDelegate m_shake;
    PlaySoundDelegate m_sound;
    ShowMaskDelegate m_showMask;
    CloseMaskDelegate m_closeMask;
    ShowSceneEffectDelegate m_effect;
};

}  // namespace script

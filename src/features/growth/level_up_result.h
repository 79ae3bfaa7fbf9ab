// The role's level-up result as the screens that end a gain or a battle ask for it: the level-up
// notice is held back in the player state until one of them checks, and the check opens the
// result popup "panels/LevelUpResultPopup" (or refreshes the one open). The popup's own rows and
// effect belong to its screen; this is the check and the opening its callers rely on.
#pragma once

#include "core/bundle.h"

namespace features {

class LevelUpResultPopup {
public:
    static constexpr const char* kPath = "panels/LevelUpResultPopup";

    // False, changing nothing, while a quiz exam runs or when no level-up is pending. Otherwise
    // clears the pending mark, refreshes the open result popup or opens it `delay1` seconds
    // later (at once for 0 or less), and answers true. `delay2` is not used.
    static bool CheckLevelUp(float delay1, float delay2);
    // Opens the result popup with {"delay": delay}.
    static void PlayEffectAndUI(float delay);
};

// Points the gained-items popup's and the result screens' level-up checks at CheckLevelUp.
void installLevelUpCheck();

}  // namespace features

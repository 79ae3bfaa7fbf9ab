// Palace battles: a rob or a forced plunder replays the server's finished battle as a palace
// battle, and its end releases the model's holds and opens the palace's own result screens.
#pragma once

#include "core/bundle.h"

namespace features::palace {

class PalaceFight {
public:
    // The palace result screens opened at a battle's end.
    static constexpr const char* kAttackRltPopup = "panels/palace/PalaceAttackRltPopup";
    static constexpr const char* kPlunderPlayerPopup = "panels/palace/PalacePlunderPlayerPopup";
    static constexpr int kBattleMap = 16;

    // `bundle` holds "Report" (the PBFightEndReport), "IsNpc", "Drop" and
    // "PlunderPlayerSuccess"; FIGHT_START goes out with the replay of the report added.
    static void StartFight(const core::BundlePtr& bundle);
    // The palace battle's end: holds released and held broadcasts shown, the screens told,
    // then the victory or defeat screen. `isWin` and the start bundle come from the battle.
    static void onFightEnd(bool isWin, const core::BundlePtr& startBundle);
    // Registers the end route of palace battles.
    static void installEndRoute();
};

}  // namespace features::palace

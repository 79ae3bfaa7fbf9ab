// Until the battle presentation is in this tree, this seam plays its part for campaign battles:
// it runs the live battle of a FIGHT_START bundle to its end with the battle logic, no
// playback, and takes the campaign's branch of the battle end (the pass request with the
// verification record, the loss popup on a loss). installLiveBattleSeam() installs it as the
// battle hand-over's presenter, so that the hand-over runs it where it would hand the record over.
#pragma once

#include <cstdint>

#include "core/bundle.h"

namespace features {

// Stars of a battle just played: 3 when no hero of the counted side died, 2 for 1 to 3, else 1;
// the counted side is the player's on a win and the enemy's on a loss.
int32_t battleStars(bool win, int32_t ownDead, int32_t enemyDead);

struct LiveBattleOutcome {
    bool ran = false;
    bool win = false;
    int32_t stars = 0;
};
// Runs the bundle's battle-record provider to the end; nothing without one.
LiveBattleOutcome runLiveBattle(const core::BundlePtr& fightBundle);

// The campaign's end of a client-computed battle: the pass request (ret 0 on a win, -1 on a
// loss), and the loss popup on a loss.
void FightEndNormal(const LiveBattleOutcome& outcome);

// Installs the seam as the hand-over's presenter: the battle start runs the live battle and its
// end through this seam, which then posts FIGHT_END so that the hand-over clears the battle.
void installLiveBattleSeam();

}  // namespace features

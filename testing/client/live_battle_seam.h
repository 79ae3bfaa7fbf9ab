// For tests without a battle scene, this seam plays the presentation's part for campaign
// battles: it runs the live battle of a FIGHT_START bundle to its end with the battle logic, no
// playback, and takes the campaign's branch of the battle end (the pass request with the
// verification record, the loss popup on a loss). installLiveBattleSeam() installs it as the
// battle hand-over's presenter, so that the hand-over runs it where it would hand the record over.
#pragma once

#include <cstdint>

#include "core/bundle.h"
#include "features/campaign/campaign_battle_end.h"

namespace testclient {

// Runs the bundle's battle-record provider to the end; nothing without one.
features::campaign::LiveBattleOutcome runLiveBattle(const core::BundlePtr& fightBundle);

// Installs the seam as the hand-over's presenter: the battle start runs the live battle and its
// end through this seam, which then posts FIGHT_END so that the hand-over clears the battle.
void installLiveBattleSeam();

}  // namespace testclient

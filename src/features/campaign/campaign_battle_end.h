// The campaign's end of a battle played by the battle presentation: the end route of the
// campaign's battle type sends the pass request with the live engine's verification record
// (the loss popup on a loss). Until the battle result screens are in the build, a least form of
// each (victory, loss) reports what would open and closes the battle, so that the player is
// back on the chapter map with the refreshed stars.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/bundle.h"

namespace features::campaign {

// Stars of a battle just played: 3 when no hero of the counted side died, 2 for 1 to 3, else 1;
// the counted side is the player's on a win and the enemy's on a loss.
int32_t battleStars(bool win, int32_t ownDead, int32_t enemyDead);

struct LiveBattleOutcome {
    bool ran = false;
    bool win = false;
    int32_t stars = 0;
};

// The campaign's end of a client-computed battle: the pass request (ret 0 on a win, -1 on a
// loss), and the loss popup on a loss.
void FightEndNormal(const LiveBattleOutcome& outcome);

// What the executable watches of a campaign battle's end (empty slots are skipped).
struct CampaignBattleEndObserver {
    // The battle ended: its outcome and id.
    std::function<void(const LiveBattleOutcome& outcome, int32_t battleId)> ended;
    // A least-form result screen opened in place of the missing template at `path`.
    std::function<void(const std::string& path, const core::BundlePtr& bundle)> standIn;
};

// The two result screens the campaign's end opens.
inline constexpr const char* kBattleWinPopup = "panels/BattleWinPopup";
inline constexpr const char* kBattleLosePopup = "panels/BattleLosePopup";

// Installs the end route of the campaign's battle type (a later install replaces it), and
// registers the least-form result screens for the templates that are not in the content.
void installCampaignBattleEnd(CampaignBattleEndObserver observer = {});

// The battle presentation's ways into the campaign: the result screens' "again" enters the
// battle once more behind the campaign's enter guard, and the walk to a battle's first wave plays
// the walk clip of the campaign's battle table.
void installCampaignResultServices();

}  // namespace features::campaign

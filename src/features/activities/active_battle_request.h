// The activity battle requests: the battle list of an activity type, the entry request sent from
// the battle information popup of an activity battle, and the pass request after the battle.
#pragma once

#include <cstdint>

#include "core/bundle.h"

namespace features::activities::active_request {
// Request 13057: the battles of an activity type; the reply opens the activity-battle panel.
bool ActiveEnterPanel(int32_t activeType);
// Request 13059: start an activity battle.
bool ActiveEnterBattle(int32_t battleId);
// Request 13061: the battle passed. With an activity type other than -1 and a bundle holding
// "data", the cool-platform battles add their result: 31 the rounds survived, 32 the damage
// (64-bit), both read from the battle's "data" (the rounds are read when the battle ends, not
// from the battle engine afterwards, when no wave runs any more).
bool ActiveBattlePass(int32_t battleId, int32_t activeType, const core::BundlePtr& bundle);
}  // namespace features::activities::active_request

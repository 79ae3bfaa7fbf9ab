// The ends of the activity battles: a won plain activity battle reports its pass (a lost one
// shows the defeat screen); the cool-platform battles report after a win or a loss, with the
// rounds survived (31) or the damage dealt (32) that the battle's bundle carries as "data".
#pragma once

#include <cstdint>

#include "core/bundle.h"

namespace features::activities {

// The bundle of the cool-platform pass request: "data" from the battle's start bundle when it
// holds one, else the battle's round count (31) or the damage dealt to the enemy side (32).
core::BundlePtr coolPlatformPassData(int32_t activeType, const core::BundlePtr& start, int32_t rounds,
                                     int64_t damage = 0);

void installActiveBattleEndRoutes();

}  // namespace features::activities

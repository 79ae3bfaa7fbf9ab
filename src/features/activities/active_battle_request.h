// The activity battle entry request, sent from the battle information popup of an activity
// battle.
#pragma once

#include <cstdint>

namespace features::active_request {
// Request 13057: the battles of an activity type; the reply opens the activity-battle panel.
bool ActiveEnterPanel(int32_t activeType);
// Request 13059: start an activity battle.
bool ActiveEnterBattle(int32_t battleId);
}  // namespace features::active_request

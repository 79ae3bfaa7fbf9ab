// The end routes of the battle types whose ending needs nothing but the battle's own screens: the
// guild boss (always the victory screen with its keys) and the server's replays (FIGHT_END at
// once). The challenge modes install their own routes (features/challenges).
#pragma once

namespace features::battle {

// Registers those routes; a route a feature installed for the same type stays.
void installEndRoutes();

}  // namespace features::battle

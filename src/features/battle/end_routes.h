// The end routes of the battle types whose ending needs nothing but the battle's own screens and
// the challenge modes' result requests: the guild boss and the world boss (always the victory
// screen with their keys), the server's replays (FIGHT_END at once), the military exam and the
// where-to-go hunt (their result requests, whose replies open the result screens).
#pragma once

namespace battle {

// Registers those routes; a route a feature installed for the same type stays.
void installEndRoutes();

}  // namespace battle

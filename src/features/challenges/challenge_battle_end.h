// The challenge modes' battle ends, by battle type: Military and WhereGo send their result
// requests (their replies open the result screens), WorldBoss shows the victory screen.
#pragma once

namespace features::challenges {

void installChallengeEndRoutes();

}  // namespace features::challenges

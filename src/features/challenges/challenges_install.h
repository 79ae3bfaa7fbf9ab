// Start-up of the challenge modes: the exam's and the tower's replies, their battle ends, the
// item screens' and the jump table's ways in, and what logout ends (the pending exam entry, the
// tower's state and its banner hold).
#pragma once

namespace features::challenges {

void installChallenges();
// The challenge screens' component classes.
void registerChallengesComponents();

}  // namespace features::challenges

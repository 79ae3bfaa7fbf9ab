// Start-up of the challenge modes: their replies, their battle ends, the item screens' and the
// jump table's ways in, and the pending exam entry's end at logout.
#pragma once

namespace features {

void installChallenges();

}  // namespace features

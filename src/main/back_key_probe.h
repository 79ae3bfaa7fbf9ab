// What a press of the back key would do on the screens as they stand, found without pressing it
// in the running game: the press is made in a copy of the process (fork), whose answer comes back
// through a pipe, so that a script goes on from the screen it checked, which the press would
// have closed. The copy keeps no line to the outside: its descriptors but the answer's pipe are
// closed (its output goes to /dev/null), so nothing it would send reaches the server and nothing
// it logs reaches the script's output; its connect worker is not copied, so it opens no line of
// its own. (A file a taker saves, such as the preferences, is written as that press would write
// it.)
#pragma once

#include <string>

namespace client {

// The screen check's fault for a screen whose back key falls through to the question.
inline constexpr const char* kBackKeyAsksToLeave = "back-key: the back key asks whether to leave the game";

enum class BackKeyAnswer {
    // A taker answered the press (closed the screen, swallowed it, or acted on it).
    Taken,
    // Nobody took the press: the game asks whether to leave.
    AsksToLeave,
    // The copy could not be made or gave no answer; the problem says why.
    Unknown,
};

// Presses the back key in a copy of this process, as the game hands a press to its takers.
// Runs on the main thread, between frames.
BackKeyAnswer probeBackKey(std::string& problem);

}  // namespace client

// The screen check in play: a script run by the executable checks the top screen (the top
// popup, else the scene panel) with client::checkScreen whenever a script line asks
// (checkscreen), after a waitfor or waitstill that finds a popup, a scene panel or an object on
// one, and after a tap on a tab (a radio button, a toggle of a group, a tab of a tab bar or of
// the keyed tab registry, or an object whose name or whose parent's name holds "tab"). The
// automatic checks wait until nothing is busy under that screen for three frames in a row (its
// data has come, its tweens have ended); a screen still moving when the runner asks for it as it
// stands (the script acts on the screen, or the runner's bound is reached) is recorded as
// unsettled, with what still ran, and not checked, one that leaves the top before it settled
// as unchecked, and a screen shown as it was at its last check is not checked again. Each check
// also presses the back key on the screen as it stands, in a copy of the client
// (client::probeBackKey), so that the script goes on from the screen the press would close. A fault that neither the exceptions (meant faults) nor the open faults (found
// and not yet mended) list for the screen's template fails the script.
#pragma once

#include <filesystem>
#include <string>

namespace client {

struct RoadCheckOptions {
    // "<template> | <fault> | <reason>" a line (readScreenExceptions): the faults a screen is
    // meant to show, and those found and not yet mended; either may be empty (none).
    std::filesystem::path exceptions;
    std::filesystem::path open;
    // Appended, one a line: "screen <template>" for each check, "tab <template> <tab>" for each
    // tab checked after its tap, "fault <listed|open|new> <template> | <fault>" for each fault,
    // "unsettled <template> | <what was still busy>" for a screen not checked for it, and
    // "unchecked <template> | it left the top before it settled".
    std::filesystem::path record;
    // A fault not listed is printed and recorded, and the script goes on.
    bool goOn = false;
};

// Installs the check in the script runner; false, with the problem (naming the option and the
// line), when a list cannot be read.
bool installRoadScreenCheck(const RoadCheckOptions& options, std::string& problem);

// "screen check in play: 12 checks (840 ms), 3 screens (1 unsettled, 0 left unchecked), 1 tab;
// 4 faults: 1 listed, 2 open, 1 not listed"
std::string roadScreenCheckSummary();

}  // namespace client

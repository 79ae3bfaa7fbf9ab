// The entry requests the hub sends for the modes built elsewhere or not yet: plunder, the
// military exam, the quiz, the cross-server single arena.
#pragma once

namespace features::pvp {

struct PvpEntries {
    static void PlunderEnter(int propsId);
    static void EnterKungfu();
    static void StartQuestion();
    static void EnterGsa();
};

}  // namespace features::pvp

// What the PvP screens ask of modules above them; installed at start-up.
#pragma once

#include <functional>

namespace features::pvp {

struct PvpServices {
    // Whether the player's month card runs (the own arena row's mark); the home answers it.
    std::function<bool()> monthCardActive;
    // The count behind a PvP mode's hub entry (fights left, tokens owned); the home's dot
    // engine answers it.
    std::function<int(int pvpType)> pvpDotStatus;
};
PvpServices& pvpServices();
void resetPvpServices();

}  // namespace features::pvp

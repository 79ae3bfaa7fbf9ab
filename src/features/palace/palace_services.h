// What the palace asks of modules above it; installed at start-up.
#pragma once

#include <functional>

namespace QM_PalaceStruggle {

struct PalaceServices {
    // Recomputes the attending dot after a claim; the home's dot engine answers it.
    std::function<void()> calcPalaceShiqinDotStatus;
};
PalaceServices& palaceServices();

}  // namespace QM_PalaceStruggle

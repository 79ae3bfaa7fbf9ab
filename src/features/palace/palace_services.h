// What the palace asks of modules above it; installed at start-up.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace features::palace {

struct PalaceServices {
    // Recomputes the attending dot after a claim; the home's dot engine answers it.
    std::function<void()> calcPalaceShiqinDotStatus;
    // Makes the currency bar under `parent` with the three cell kinds (xinji 8, silver 1, gold 2)
    // and shows it; the answer rereads the amounts (nothing once the bar is gone).
    using MoneyBarRedraw = std::function<void()>;
    std::function<MoneyBarRedraw(engine::Transform* parent, std::array<int, 3> cells)> makeMoneyBar =
        [](engine::Transform*, std::array<int, 3>) { return MoneyBarRedraw{}; };
    // Whether a tutorial guide runs now (the harem choice highlights and picks a card then).
    std::function<bool()> isGuiding = [] { return false; };
};
PalaceServices& palaceServices();

}  // namespace features::palace

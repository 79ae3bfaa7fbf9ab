// What the shop's screens ask of modules above them; installed at start-up.
#pragma once

#include <array>
#include <functional>

namespace engine {
class Transform;
}

namespace features::shop {

struct ShopServices {
    using MoneyBarRedraw = std::function<void()>;
    // A currency bar of three cells (the home's currency kinds) under `parent`, shown at once;
    // the returned call redraws its values (nothing once the bar is gone). The home answers it.
    std::function<MoneyBarRedraw(engine::Transform* parent, std::array<int, 3> cells)> makeMoneyBar;
    // Sets cell `index` of the bar made under `parent` to the currency kind `kind`, or, for
    // kMoneyCellItem, to the owned count of the bag item `itemId` (kept up with the bag).
    static constexpr int kMoneyCellItem = 10;
    std::function<void(engine::Transform* parent, int index, int kind, int itemId)> setMoneyBarCell;
};
ShopServices& shopServices();
void resetShopServices();

}  // namespace features::shop

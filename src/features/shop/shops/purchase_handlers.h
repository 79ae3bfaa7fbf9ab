// The replies of the purchases made outside the shop screens: the bag's extra places, a good
// bought straight from the bag or an item screen, energy, and the bulk sale of the bag.
#pragma once

#include <optional>

#include "features/shop/shops/shop_type.h"

namespace features::shop {

// The buy-popup tab of a server shop type (eShopType); none for a type without one.
std::optional<ShopType> tabOfServerShopType(int serverShopType);

// Registers 2107, 2575, 2593, 2595, 2625, 2627 and 2632 under the shop owner.
void installPurchaseHandlers();

}  // namespace features::shop

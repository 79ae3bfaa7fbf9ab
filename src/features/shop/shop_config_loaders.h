// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::shop {

// ShopSortConfig, GoodsConfig.
void registerShopConfigLoaders();

}  // namespace features::shop

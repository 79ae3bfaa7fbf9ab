// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features {

// ShopSortConfig, GoodsConfig.
void registerShopConfigLoaders();

}  // namespace features

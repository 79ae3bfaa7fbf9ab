#include "features/shop/shop_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/shop/goods_config.h"
#include "features/shop/shop_sort_config.h"

namespace features {

void registerShopConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ShopSortConfig>();
    loaders.provide<GoodsConfig>();
}

}  // namespace features

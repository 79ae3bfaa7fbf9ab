// The loader of the shop_sort_config table: its shop_sort_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ShopSortConfig : public config::TableLoader<db_configs::shop_sort_config> {
public:
    ShopSortConfig() : TableLoader(config::ConfigFile::shop_sort_config) {}
};

}  // namespace features

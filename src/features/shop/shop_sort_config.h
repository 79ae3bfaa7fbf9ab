// The loader of the shop_sort_config table: each item's place in the normal goods shop and its
// VIP purchase kind, read by key when first asked and kept.
#pragma once

#include <memory>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::shop {

class ShopSortConfig : public config::TableLoader<db_configs::shop_sort_config> {
public:
    struct ShopSortData {
        int itemID = 0;
        int itemPos = 0;
        int IsVipItem = 0;  // above 0: VIP purchases can unlock the good
    };

    ShopSortConfig() : TableLoader(config::ConfigFile::shop_sort_config) {}

    // The item's row, or null when the table has none (nothing is cached then).
    const ShopSortData* getSortData(int itemId);

private:
    std::unordered_map<int, ShopSortData> mConfigs;
};

}  // namespace features::shop

/*
 * Turns configuration-table rows into in-memory lookups for the shop. Sort rows are fetched one by
 * one and cached on first request, while price tiers are grouped and sorted once in the
 * constructor and then only read.
 */
#include "features/shop/shop_config_loaders.h"

#include "config/db_configs.pb.h"

#include <algorithm>

#include "config/config_loaders.h"
#include "features/shop/goods_config.h"
#include "features/shop/shop_sort_config.h"

namespace features::shop {

// The returned pointer stays valid as more rows are cached, because unordered_map does not move
// its elements when it grows.
const ShopSortConfig::ShopSortData* ShopSortConfig::getSortData(int itemId) {
    auto it = mConfigs.find(itemId);
    if (it != mConfigs.end()) return &it->second;
    auto record = getRecord(itemId);
    if (!record) return nullptr;
    ShopSortData data{record->itemid(), record->itempos(), record->isvipitem()};
    return &mConfigs.insert_or_assign(data.itemID, data).first->second;
}

GoodsConfig::GoodsConfig()
    : TableLoader(config::ConfigFile::goods_config, config::TableRead::WholeAtCreation) {
    for (const auto& record : getAllRecords()) {
        mDicDrops[record->goodsid()].push_back({record->salenum(), record->consume()});
    }
    for (auto& [id, tiers] : mDicDrops) {
        // Rows with equal SaleNum keep their table order, so the backward scan in getGoodsConsume
        // picks the last of them.
        std::stable_sort(tiers.begin(), tiers.end(),
                         [](const Tier& a, const Tier& b) { return a.saleNum < b.saleNum; });
    }
}

int GoodsConfig::getGoodsConsume(int goodsId, int num) const {
    auto it = mDicDrops.find(goodsId);
    if (it == mDicDrops.end()) return 0;
    // Scans from the highest tier down. With tiers 1 at price 10 and 5 at price 20, num 4 gives
    // 10, num 5 gives 20 and num 0 gives 0.
    for (auto tier = it->second.rbegin(); tier != it->second.rend(); ++tier) {
        if (tier->saleNum <= num) return tier->consume;
    }
    return 0;
}

void registerShopConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ShopSortConfig>();
    loaders.provide<GoodsConfig>();
}

}  // namespace features::shop

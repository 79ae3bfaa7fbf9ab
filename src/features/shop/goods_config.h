// The loader of the goods_config table, read whole when created: the price tiers of goods whose
// price rises with the number bought.
#pragma once

#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::shop {

class GoodsConfig : public config::TableLoader<db_configs::goods_config> {
public:
    struct Tier {
        int saleNum = 0;
        int consume = 0;
    };

    GoodsConfig();

    // The price of the good's `num`-th purchase (counting earlier ones): the tier with the
    // largest SaleNum not above `num`; 0 when the table does not say.
    int getGoodsConsume(int goodsId, int num) const;

private:
    // Each good's tiers by ascending SaleNum (the table's row order is not relied on).
    std::unordered_map<int, std::vector<Tier>> mDicDrops;
};

}  // namespace features::shop

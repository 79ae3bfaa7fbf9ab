// The loader of the equip_upgrade_cost table: the base silver of one upgrade step by equipment
// position and level, scaled by the equipment's own cost factor.
#pragma once

#include <map>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::equipment {

class EquipUpgradeCostConfig : public config::TableLoader<db_configs::equip_upgrade_cost> {
public:
    // The price of a missing row: no price can be shown or compared.
    static constexpr int kNoPrice = -1;

    EquipUpgradeCostConfig() : TableLoader(config::ConfigFile::equip_upgrade_cost) {}

    // The silver of upgrading equipment `itemId` at position `equipType` from `level`:
    // floor(base x CostParm / 10000). kNoPrice when the (type, level) row
    // is missing; the base unchanged when the equipment has no row.
    int GetCostSilver(int equipType, int level, int itemId);

private:
    std::unordered_map<int, std::map<int, int>> mConfigs;
};

}  // namespace features::equipment

// The loader of the equip_grow_config table: the attribute and base value of a growth curve at
// a level, keyed by (growth id, level), read when first asked.
#pragma once

#include <map>
#include <optional>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "features/base/attr_pair.h"

namespace features::equipment {

class EquipGrowConfig : public config::TableLoader<db_configs::equip_grow_config> {
public:
    EquipGrowConfig() : TableLoader(config::ConfigFile::equip_grow_config) {}

    // The growth's attribute and base value at the level; none without a row (asked again).
    std::optional<base::AttrPair> GetAttrPair(int growId, int level);
    // Whether a growth id has been asked for (its inner map exists, perhaps empty).
    bool knowsGrowId(int growId) const { return mConfigs.count(growId) > 0; }

private:
    std::unordered_map<int, std::map<int, base::AttrPair>> mConfigs;
};

}  // namespace features::equipment

// The loader of the equip_join_config table: the equipment bonds, read by id when first asked
// and kept under the id the record carries.
#pragma once

#include <memory>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::team {

class EquipJoinConfig : public config::TableLoader<db_configs::equip_join_config> {
public:
    EquipJoinConfig() : TableLoader(config::ConfigFile::equip_join_config) {}

    // The record of the equipment bond, or null (nothing kept) when the table has none.
    std::shared_ptr<const db_configs::equip_join_config> getEquipJoinConfigData(int joinId);

private:
    std::unordered_map<int, std::shared_ptr<const db_configs::equip_join_config>> mConfigs;
};

}  // namespace features::team

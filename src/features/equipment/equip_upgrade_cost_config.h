// The loader of the equip_upgrade_cost table: its equip_upgrade_cost records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipUpgradeCostConfig : public config::TableLoader<db_configs::equip_upgrade_cost> {
public:
    EquipUpgradeCostConfig() : TableLoader(config::ConfigFile::equip_upgrade_cost) {}
};

}  // namespace features

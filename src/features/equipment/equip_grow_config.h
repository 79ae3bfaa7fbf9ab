// The loader of the equip_grow_config table: its equip_grow_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipGrowConfig : public config::TableLoader<db_configs::equip_grow_config> {
public:
    EquipGrowConfig() : TableLoader(config::ConfigFile::equip_grow_config) {}
};

}  // namespace features

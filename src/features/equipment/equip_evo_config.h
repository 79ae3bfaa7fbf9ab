// The loader of the equip_evo_config table: its equip_evo_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipEvoConfig : public config::TableLoader<db_configs::equip_evo_config> {
public:
    EquipEvoConfig() : TableLoader(config::ConfigFile::equip_evo_config) {}
};

}  // namespace features

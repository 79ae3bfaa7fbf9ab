// The loader of the equip_config table: its equip_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipConfig : public config::TableLoader<db_configs::equip_config> {
public:
    EquipConfig() : TableLoader(config::ConfigFile::equip_config) {}
};

}  // namespace features

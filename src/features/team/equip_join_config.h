// The loader of the equip_join_config table: its equip_join_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipJoinConfig : public config::TableLoader<db_configs::equip_join_config> {
public:
    EquipJoinConfig() : TableLoader(config::ConfigFile::equip_join_config) {}
};

}  // namespace features

// The loader of the equip_compose_config table: its equip_compose_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipComposeConfig : public config::TableLoader<db_configs::equip_compose_config> {
public:
    EquipComposeConfig() : TableLoader(config::ConfigFile::equip_compose_config) {}
};

}  // namespace features

// The loader of the equip_resonate_config table: its equip_resonate_config records, read by key or
// whole when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class EquipResonateConfig : public config::TableLoader<db_configs::equip_resonate_config> {
public:
    EquipResonateConfig() : TableLoader(config::ConfigFile::equip_resonate_config) {}
};

}  // namespace features

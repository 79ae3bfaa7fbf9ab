// The loader of the buff_config table: its buff_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class BuffConfig : public config::TableLoader<db_configs::buff_config> {
public:
    BuffConfig() : TableLoader(config::ConfigFile::buff_config) {}
};

}  // namespace features::battle

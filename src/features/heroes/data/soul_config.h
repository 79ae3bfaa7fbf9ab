// The loader of the soul_config table: its soul_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class SoulConfig : public config::TableLoader<db_configs::soul_config> {
public:
    SoulConfig() : TableLoader(config::ConfigFile::soul_config) {}
};

}  // namespace features

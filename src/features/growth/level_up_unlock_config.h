// The loader of the levelup_module_unlock_config table: its levelup_module_unlock_config records,
// read by key or whole when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class LevelUpUnlockConfig : public config::TableLoader<db_configs::levelup_module_unlock_config> {
public:
    LevelUpUnlockConfig() : TableLoader(config::ConfigFile::levelup_module_unlock_config) {}
};

}  // namespace features

// The loader of the hero_awake_config table: its hero_awake_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroAwakeConfig : public config::TableLoader<db_configs::hero_awake_config> {
public:
    HeroAwakeConfig() : TableLoader(config::ConfigFile::hero_awake_config) {}
};

}  // namespace features

// The loader of the hero_exp_config table: its hero_exp_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroExpConfig : public config::TableLoader<db_configs::hero_exp_config> {
public:
    HeroExpConfig() : TableLoader(config::ConfigFile::hero_exp_config) {}
};

}  // namespace features

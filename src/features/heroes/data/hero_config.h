// The loader of the hero_config table: its hero_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroConfig : public config::TableLoader<db_configs::hero_config> {
public:
    HeroConfig() : TableLoader(config::ConfigFile::hero_config) {}
};

}  // namespace features

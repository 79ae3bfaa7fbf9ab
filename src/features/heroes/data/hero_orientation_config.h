// The loader of the hero_orientation_config table: its hero_orientation_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroOrientationConfig : public config::TableLoader<db_configs::hero_orientation_config> {
public:
    HeroOrientationConfig() : TableLoader(config::ConfigFile::hero_orientation_config) {}
};

}  // namespace features

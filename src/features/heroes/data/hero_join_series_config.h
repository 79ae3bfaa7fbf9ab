// The loader of the hero_join_series_config table: its hero_join_series_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroJoinSeriesConfig : public config::TableLoader<db_configs::hero_join_series_config> {
public:
    HeroJoinSeriesConfig() : TableLoader(config::ConfigFile::hero_join_series_config) {}
};

}  // namespace features

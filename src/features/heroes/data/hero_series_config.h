// The loader of the hero_series_config table: its hero_series_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroSeriesConfig : public config::TableLoader<db_configs::hero_series_config> {
public:
    HeroSeriesConfig() : TableLoader(config::ConfigFile::hero_series_config) {}
};

}  // namespace features

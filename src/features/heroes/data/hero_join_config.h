// The loader of the hero_join_config table: its hero_join_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroJoinConfig : public config::TableLoader<db_configs::hero_join_config> {
public:
    HeroJoinConfig()
        : TableLoader(config::ConfigFile::hero_join_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

// The loader of the tower_stage_config table: its tower_stage_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TowerStageConfig : public config::TableLoader<db_configs::tower_stage_config> {
public:
    TowerStageConfig()
        : TableLoader(config::ConfigFile::tower_stage_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

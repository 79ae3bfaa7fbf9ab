// The loader of the stage_info_config table: its stage_info_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class StageConfig : public config::TableLoader<db_configs::stage_info_config> {
public:
    StageConfig()
        : TableLoader(config::ConfigFile::stage_info_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

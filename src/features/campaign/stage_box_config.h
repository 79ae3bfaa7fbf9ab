// The loader of the stage_box_config table: its DBStageBoxConfig records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class StageBoxConfig : public config::TableLoader<db_configs::DBStageBoxConfig> {
public:
    StageBoxConfig() : TableLoader(config::ConfigFile::stage_box_config) {}
};

}  // namespace features

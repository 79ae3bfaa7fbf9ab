// The loader of the award_consume_active_config table: its award_consume_active_config records,
// read whole when the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class AwardConsumeActiveConfig
    : public config::TableLoader<db_configs::award_consume_active_config> {
public:
    AwardConsumeActiveConfig()
        : TableLoader(config::ConfigFile::award_consume_active_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features

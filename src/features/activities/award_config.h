// The loader of the award_config table: its award_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class AwardConfig : public config::TableLoader<db_configs::award_config> {
public:
    AwardConfig()
        : TableLoader(config::ConfigFile::award_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

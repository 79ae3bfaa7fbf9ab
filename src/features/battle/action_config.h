// The loader of the action_config table: its action_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class ActionConfig : public config::TableLoader<db_configs::action_config> {
public:
    ActionConfig() : TableLoader(config::ConfigFile::action_config) {}
};

}  // namespace features::battle

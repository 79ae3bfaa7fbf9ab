// The loader of the fight_skip_config table: its fight_skip_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::battle {

class FightSkipConfig : public config::TableLoader<db_configs::fight_skip_config> {
public:
    FightSkipConfig() : TableLoader(config::ConfigFile::fight_skip_config) {}
};

}  // namespace features::battle

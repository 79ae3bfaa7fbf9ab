// The loader of the active_battle_config table: its active_battle_config records, read whole when
// the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ActiveBattleConfig : public config::TableLoader<db_configs::active_battle_config> {
public:
    ActiveBattleConfig()
        : TableLoader(config::ConfigFile::active_battle_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features

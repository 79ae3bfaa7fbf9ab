// The loader of the active_coolpltaform_battle_config table: its active_coolpltaform_battle_config
// records, read whole when the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ActiveCoolpltaformBattleConfig
    : public config::TableLoader<db_configs::active_coolpltaform_battle_config> {
public:
    ActiveCoolpltaformBattleConfig()
        : TableLoader(config::ConfigFile::active_coolpltaform_battle_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features

// The loader of the active_battle_list_config table: its active_battle_list_config records, read by
// key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveBattleListConfig : public config::TableLoader<db_configs::active_battle_list_config> {
public:
    ActiveBattleListConfig() : TableLoader(config::ConfigFile::active_battle_list_config) {}
};

}  // namespace features::activities

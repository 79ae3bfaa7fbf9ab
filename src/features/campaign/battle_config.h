// The loader of the battle_info_config table: its battle_info_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class BattleConfig : public config::TableLoader<db_configs::battle_info_config> {
public:
    BattleConfig() : TableLoader(config::ConfigFile::battle_info_config) {}
};

}  // namespace features

// The loader of the world_boss_battle_config table: its world_boss_battle_config records, read by
// key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class WorldBossBattleConfig : public config::TableLoader<db_configs::world_boss_battle_config> {
public:
    WorldBossBattleConfig() : TableLoader(config::ConfigFile::world_boss_battle_config) {}
};

}  // namespace features

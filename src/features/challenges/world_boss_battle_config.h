// The loader of the world_boss_battle_config table: the world bosses by id, read by key when first
// asked (a boss the table lacks is asked again next time).
#pragma once

#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::challenges {

class WorldBossBattleConfig : public config::TableLoader<db_configs::world_boss_battle_config> {
public:
    WorldBossBattleConfig() : TableLoader(config::ConfigFile::world_boss_battle_config) {}
    // The boss's picture, -1 when the table lacks it.
    int32_t getWorldBossResId(int32_t bossId);
    // The boss's name, empty when the table lacks it.
    std::string getWorldBossName(int32_t bossId);
};

}  // namespace features::challenges

/*
 * Registers this module's table loaders by type with the shared ConfigLoaders instance. A further
 * table needs its loader's header included here and its own provide call, or this module does not
 * offer it.
 */
#include "features/challenges/challenges_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/challenges/active_where_go_config.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_stage_config.h"
#include "features/challenges/world_boss_battle_config.h"

namespace features::challenges {

void registerChallengesConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ActiveWhereGoConfig>();
    loaders.provide<WorldBossBattleConfig>();
    loaders.provide<TowerChapterConfig>();
    loaders.provide<TowerStageConfig>();
}

}  // namespace features::challenges

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::challenges {

// ActiveWhereGoConfig, WorldBossBattleConfig, TowerChapterConfig, TowerStageConfig.
void registerChallengesConfigLoaders();

}  // namespace features::challenges

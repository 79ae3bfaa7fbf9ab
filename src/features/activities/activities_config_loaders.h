// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::activities {

// ActiveBattleConfig, ActiveCodeErrorConfig, FairAwardConfigs, ActiveDisplayConfig, TaskConfig,
// AwardConfig, ActiveBattleListConfig, QltAwardDescriptionConfig, ActiveCoolpltaformBattleConfig,
// ActiveChallengeAwardDescriptionConfig, TaskDayConfig.
void registerActivitiesConfigLoaders();

}  // namespace features::activities

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::campaign {

// StageConfig, BattleConfig, BattleBezierConfig, StageBoxConfig.
void registerCampaignConfigLoaders();

}  // namespace features::campaign

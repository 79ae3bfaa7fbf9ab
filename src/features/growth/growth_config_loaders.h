// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::growth {

// GovernmentClassConfig, ExpItemConfig, XinjiLevelConfig, XinjiSkillConfig, XinjiUnlockConfig,
// LevelUpUnlockConfig, QinquConfig, QinquNodeConfig, QinquPoemConfig, AwakeRecipeConfig,
// AwakePropetyDesConfig.
void registerGrowthConfigLoaders();

}  // namespace features::growth

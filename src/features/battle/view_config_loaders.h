// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::battle {

// ActionConfig, SkillConfig, BuffConfig, BattleSceneConfig, FightSkipConfig, FightAudioConfig.
void registerViewConfigLoaders();

}  // namespace features::battle

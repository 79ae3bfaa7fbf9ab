// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace app::hero_data {

// SkillDescConfig, SoulConfig, HeroSeriesConfig, HeroTalentConfig, HeroResConfig,
// HeroJoinSeriesConfig, HeroOrientationConfig, HeroExpConfig, HeroConfig, HeroJoinConfig,
// HeroFaceConfig, HeroAwakeConfig.
void registerHeroesConfigLoaders();

}  // namespace app::hero_data

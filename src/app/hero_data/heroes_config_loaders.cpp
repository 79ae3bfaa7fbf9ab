/*
 * Hands the hero table classes to the shared ConfigLoaders object, one provide call for each. The
 * type argument is all that identifies a table here, so a new table class needs its own line and a
 * header that declares it.
 */
#include "app/hero_data/heroes_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_face_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/hero_data/soul_config.h"

namespace app::hero_data {

void registerHeroesConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<SkillDescConfig>();
    loaders.provide<SoulConfig>();
    loaders.provide<HeroSeriesConfig>();
    loaders.provide<HeroTalentConfig>();
    loaders.provide<HeroResConfig>();
    // This class has no header of its own name among the includes; its declaration comes in
    // through one of the others.
    loaders.provide<HeroJoinSeriesConfig>();
    loaders.provide<HeroOrientationConfig>();
    loaders.provide<HeroExpConfig>();
    loaders.provide<HeroConfig>();
    loaders.provide<HeroJoinConfig>();
    loaders.provide<HeroFaceConfig>();
    loaders.provide<HeroAwakeConfig>();
}

}  // namespace app::hero_data

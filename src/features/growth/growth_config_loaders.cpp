/*
 * Names the eleven growth table types to the shared ConfigLoaders instance, one provide call for
 * each.
 */
#include "features/growth/growth_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/growth/awake_propety_des_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/exp_item_config.h"
#include "features/growth/government_class_config.h"
#include "features/growth/level_up_unlock_config.h"
#include "features/growth/qinqu_config.h"
#include "features/growth/qinqu_node_config.h"
#include "features/growth/qinqu_poem_config.h"
#include "features/growth/xinji_level_config.h"
#include "features/growth/xinji_skill_config.h"
#include "features/growth/xinji_unlock_config.h"

namespace features::growth {

// provide() gets no arguments, only the type, so whatever the loader needs to know about a table
// must come from the config class itself. A new growth table needs its include and a line here, or
// this function does not offer it to the loaders.
void registerGrowthConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<GovernmentClassConfig>();
    loaders.provide<ExpItemConfig>();
    loaders.provide<XinjiLevelConfig>();
    loaders.provide<XinjiSkillConfig>();
    loaders.provide<XinjiUnlockConfig>();
    loaders.provide<LevelUpUnlockConfig>();
    loaders.provide<QinquConfig>();
    loaders.provide<QinquNodeConfig>();
    loaders.provide<QinquPoemConfig>();
    loaders.provide<AwakeRecipeConfig>();
    loaders.provide<AwakePropetyDesConfig>();
}

}  // namespace features::growth

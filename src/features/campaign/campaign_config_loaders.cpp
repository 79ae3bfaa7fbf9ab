/*
 * Hands the campaign's four table types to the shared loader registry in one call; a further
 * campaign table needs its own provide line here.
 */
#include "features/campaign/campaign_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/campaign/battle_bezier_config.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/stage_box_config.h"
#include "features/campaign/stage_config.h"

namespace features::campaign {

void registerCampaignConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<StageConfig>();
    loaders.provide<BattleConfig>();
    loaders.provide<BattleBezierConfig>();
    loaders.provide<StageBoxConfig>();
}

}  // namespace features::campaign

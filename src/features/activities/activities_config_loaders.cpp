/*
 * Registers the module's eleven table loaders with the shared ConfigLoaders instance, one provide
 * call for each type.
 */
#include "features/activities/activities_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/activities/active_battle_config.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_challenge_award_description_config.h"
#include "features/activities/active_code_error_config.h"
#include "features/activities/active_coolpltaform_battle_config.h"
#include "features/activities/active_display_config.h"
#include "features/activities/award_config.h"
#include "features/activities/fair_award_configs.h"
#include "features/activities/qlt_award_description_config.h"
#include "features/activities/task_config.h"
#include "features/activities/task_day_config.h"

namespace features::activities {

// provide gets the loader as a template argument and nothing else, so adding a table here takes
// its header above and one more call.
void registerActivitiesConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ActiveBattleConfig>();
    loaders.provide<ActiveCodeErrorConfig>();
    loaders.provide<FairAwardConfigs>();
    loaders.provide<ActiveDisplayConfig>();
    loaders.provide<TaskConfig>();
    loaders.provide<AwardConfig>();
    // The battle list page reads this table and ActiveBattleConfig through ProtoManager::getProto,
    // by the same types as here.
    loaders.provide<ActiveBattleListConfig>();
    loaders.provide<QltAwardDescriptionConfig>();
    loaders.provide<ActiveCoolpltaformBattleConfig>();
    loaders.provide<ActiveChallengeAwardDescriptionConfig>();
    loaders.provide<TaskDayConfig>();
}

}  // namespace features::activities

#include "features/team/team_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/team/define_join_consume.h"
#include "features/team/equip_join_config.h"

namespace features {

void registerTeamConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<EquipJoinConfig>();
    loaders.provide<DefineJoinConsume>();
}

}  // namespace features

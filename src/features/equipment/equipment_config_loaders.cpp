/*
 * Registers the equipment module's configuration tables with the shared loader registry, each by
 * its type alone.
 */
#include "features/equipment/equipment_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/equipment/equip_compose_config.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_evo_config.h"
#include "features/equipment/equip_grow_config.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_upgrade_cost_config.h"

namespace features::equipment {

void registerEquipmentConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    // Code that fetches a table through ProtoManager tests for null first, so a table left out
    // here would show up as missing data.
    loaders.provide<EquipComposeConfig>();
    loaders.provide<EquipConfig>();
    loaders.provide<EquipEvoConfig>();
    loaders.provide<EquipUpgradeCostConfig>();
    loaders.provide<EquipGrowConfig>();
    loaders.provide<EquipResonateConfig>();
}

}  // namespace features::equipment

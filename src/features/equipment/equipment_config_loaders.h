// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::equipment {

// EquipComposeConfig, EquipConfig, EquipEvoConfig, EquipUpgradeCostConfig, EquipGrowConfig,
// EquipResonateConfig.
void registerEquipmentConfigLoaders();

}  // namespace features::equipment

// Provides the configuration module's own table loaders to the loader start-up.
#pragma once

namespace config {

// GameConfig, NPCHeroConfig, ErrorConfig, NPCConfig, OtherConfig, ProperityConfig,
// ModuleUnlockConfig and DropInfoConfig.
void registerCoreConfigLoaders();

}  // namespace config

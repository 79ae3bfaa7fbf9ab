/*
 * Hands eight configuration types, one provide call apiece, to the shared ConfigLoaders registry;
 * this has to happen before the index load finishes, because that load then has the registry
 * create its loaders and fails when one is missing.
 */
#include "config/core_config_loaders.h"

#include "config/config_loaders.h"
#include "config/drop_info_config.h"
#include "config/error_config.h"
#include "config/game_config.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/other_config.h"
#include "config/properity_config.h"

namespace config {

void registerCoreConfigLoaders() {
    ConfigLoaders& loaders = ConfigLoaders::Instance();
    loaders.provide<GameConfig>();
    loaders.provide<NPCHeroConfig>();
    loaders.provide<ErrorConfig>();
    loaders.provide<NPCConfig>();
    loaders.provide<OtherConfig>();
    loaders.provide<ProperityConfig>();
    loaders.provide<ModuleUnlockConfig>();
    loaders.provide<DropInfoConfig>();
}

}  // namespace config

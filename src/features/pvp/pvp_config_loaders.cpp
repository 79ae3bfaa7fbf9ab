/*
 * Adds the fragment and PvP table loaders to the shared ConfigLoaders instance by type and keeps
 * no state of its own.
 */
#include "features/pvp/pvp_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/pvp/fragment_config.h"
#include "features/pvp/pvp_config.h"

namespace features::pvp {

void registerPvpConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<FragmentConfig>();
    loaders.provide<PvpConfig>();
}

}  // namespace features::pvp

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::pvp {

// FragmentConfig, PvpConfig.
void registerPvpConfigLoaders();

}  // namespace features::pvp

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features {

// QingAnGiftConfig, QinganSpecialConfig, PalaceGoldStorageConfig, ConcubineEventConfig,
// ConcubineConfig, PalaceNewConfig, NaughtyConfig.
void registerPalaceConfigLoaders();

}  // namespace features

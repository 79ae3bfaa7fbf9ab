// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::palace {

// QingAnGiftConfig, QinganSpecialConfig, PalaceGoldStorageConfig, ConcubineEventConfig,
// ConcubineConfig, PalaceNewConfig, NaughtyConfig.
void registerPalaceConfigLoaders();

}  // namespace features::palace

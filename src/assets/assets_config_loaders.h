// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace assets {

// BackgroundTexConfig, EffectConfig, DubConfig, AudioConfig, EffectFixConfig.
void registerConfigLoaders();

}  // namespace assets

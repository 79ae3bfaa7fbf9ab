// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::jewels {

// TokenConfig, GemConfig, JewelTransformConfig, JewelResonateConfig, TokenDefineConfig,
// TokenRefineConfig, XiLianPrefixConfig.
void registerJewelsConfigLoaders();

}  // namespace features::jewels

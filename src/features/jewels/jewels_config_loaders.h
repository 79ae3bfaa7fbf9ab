// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features {

// TokenConfig, GemConfig, JewelTransformConfig, JewelResonateConfig, TokenDefineConfig,
// TokenRefineConfig, XiLianPrefixConfig.
void registerJewelsConfigLoaders();

}  // namespace features

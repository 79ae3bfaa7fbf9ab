#include "features/jewels/jewels_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_transform_config.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_refine_config.h"
#include "features/jewels/xi_lian_prefix_config.h"

namespace features {

void registerJewelsConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<TokenConfig>();
    loaders.provide<GemConfig>();
    loaders.provide<JewelTransformConfig>();
    loaders.provide<JewelResonateConfig>();
    loaders.provide<TokenDefineConfig>();
    loaders.provide<TokenRefineConfig>();
    loaders.provide<XiLianPrefixConfig>();
}

}  // namespace features

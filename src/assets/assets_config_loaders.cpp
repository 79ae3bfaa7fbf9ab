/*
 * Offers this module's table types to the shared ConfigLoaders instance, one provide call for each
 * type; a new table type needs its own line here before the loader start-up can know it.
 */
#include "assets/assets_config_loaders.h"

#include "config/db_configs.pb.h"

#include "assets/audio_config.h"
#include "assets/background_tex_config.h"
#include "assets/dub_config.h"
#include "assets/effect_config.h"
#include "assets/effect_fix_config.h"
#include "config/config_loaders.h"

namespace assets {

void registerConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<BackgroundTexConfig>();
    loaders.provide<EffectConfig>();
    loaders.provide<DubConfig>();
    loaders.provide<AudioConfig>();
    loaders.provide<EffectFixConfig>();
}

}  // namespace assets

#include "features/palace/palace_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/palace/concubine_config.h"
#include "features/palace/concubine_event_config.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_gold_storage_config.h"
#include "features/palace/palace_new_config.h"
#include "features/palace/qing_an_gift_config.h"
#include "features/palace/qingan_special_config.h"

namespace features {

void registerPalaceConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<QingAnGiftConfig>();
    loaders.provide<QinganSpecialConfig>();
    loaders.provide<PalaceGoldStorageConfig>();
    loaders.provide<ConcubineEventConfig>();
    loaders.provide<ConcubineConfig>();
    loaders.provide<PalaceNewConfig>();
    loaders.provide<NaughtyConfig>();
}

}  // namespace features

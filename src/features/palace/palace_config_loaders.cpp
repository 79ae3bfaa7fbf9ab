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

std::shared_ptr<const db_configs::DBPalaceItem> PalaceNewConfig::GetPalaceItem(int palaceID) {
    return getRecord(palaceID);
}

std::shared_ptr<const db_configs::naughty_config> NaughtyConfig::getNaughtyConfig(int naughtyId) {
    return getRecord(naughtyId);
}

const std::vector<std::shared_ptr<const db_configs::DBPalaceGoldStorage>>&
PalaceGoldStorageConfig::GetGoldStoreageList() {
    return getAllRecords();
}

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

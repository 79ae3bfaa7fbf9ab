#include "features/wardrobe/wardrobe_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_exp_config.h"

namespace features {

void registerWardrobeConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<PetConfig>();
    loaders.provide<PetExpConfig>();
    loaders.provide<FashionConfig>();
    loaders.provide<FashionSuitConfig>();
}

}  // namespace features

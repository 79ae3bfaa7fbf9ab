/*
 * Hands the pet, pet experience, fashion and fashion suit config types to the one shared
 * config::ConfigLoaders instance; a type is named here only as a template argument, so adding a
 * table takes one more provide call.
 */
#include "features/wardrobe/wardrobe_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_exp_config.h"

namespace features::wardrobe {

void registerWardrobeConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<PetConfig>();
    loaders.provide<PetExpConfig>();
    loaders.provide<app::fashion_data::FashionConfig>();
    loaders.provide<app::fashion_data::FashionSuitConfig>();
}

}  // namespace features::wardrobe

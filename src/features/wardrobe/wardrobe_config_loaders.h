// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::wardrobe {

// PetConfig, PetExpConfig, FashionConfig, FashionSuitConfig.
void registerWardrobeConfigLoaders();

}  // namespace features::wardrobe

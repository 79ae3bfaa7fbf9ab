// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features {

// PetConfig, PetExpConfig, FashionConfig, FashionSuitConfig.
void registerWardrobeConfigLoaders();

}  // namespace features

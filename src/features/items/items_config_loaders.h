// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::items {

// ItemConfig, MaterialConfig, ItemDropConfig, PackTabConfig; also installs the item loader as
// the item lookup of ItemDataBase.
void registerItemsConfigLoaders();

}  // namespace features::items

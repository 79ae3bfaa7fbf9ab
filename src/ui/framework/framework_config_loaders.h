// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace ui {

// LoadingTipConfig.
void registerFrameworkConfigLoaders();

}  // namespace ui

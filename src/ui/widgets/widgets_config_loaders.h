// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace ui {

// UIEffectConfig.
void registerWidgetsConfigLoaders();

}  // namespace ui

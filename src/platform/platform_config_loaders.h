// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace platform {

// KitchenNotificationConfig.
void registerConfigLoaders();

}  // namespace platform

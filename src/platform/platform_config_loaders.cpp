/*
 * Registers KitchenNotificationConfig with the shared config::ConfigLoaders instance; a further
 * table of this module needs its own provide call here.
 */
#include "platform/platform_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "platform/kitchen_notification_config.h"

namespace platform {

void registerConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<KitchenNotificationConfig>();
}

}  // namespace platform

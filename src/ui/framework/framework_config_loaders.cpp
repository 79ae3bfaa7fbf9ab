/*
 * Hands the loading-tip table's loader to the shared loader registry, which has to happen before
 * the table is used.
 */
#include "ui/framework/framework_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "ui/framework/loading_tip_config.h"

namespace ui {

void registerFrameworkConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<LoadingTipConfig>();
}

}  // namespace ui

/*
 * Names UIEffectConfig, by type alone, to the shared ConfigLoaders instance, which the caller need
 * not pass in.
 */
#include "ui/widgets/widgets_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "ui/widgets/ui_effect_config.h"

namespace ui {

void registerWidgetsConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<UIEffectConfig>();
}

}  // namespace ui

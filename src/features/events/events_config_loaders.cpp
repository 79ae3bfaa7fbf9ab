/*
 * Hands AwardConsumeActiveConfig to the shared ConfigLoaders instance; another table of these
 * events needs its own provide call here.
 */
#include "features/events/events_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/events/award_consume_active_config.h"

namespace features::events {

void registerEventsConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<AwardConsumeActiveConfig>();
}

}  // namespace features::events

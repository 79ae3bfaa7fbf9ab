// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::events {

// AwardConsumeActiveConfig.
void registerEventsConfigLoaders();

}  // namespace features::events

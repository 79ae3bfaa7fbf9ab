// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features {

// ChatFaceConfig, BroadcastConfig, HyperLinkConfig.
void registerChatConfigLoaders();

}  // namespace features

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::chat {

// ChatFaceConfig, BroadcastConfig, HyperLinkConfig.
void registerChatConfigLoaders();

}  // namespace features::chat

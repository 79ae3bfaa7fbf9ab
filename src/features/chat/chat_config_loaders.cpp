/*
 * Registers the chat tables by type: each provide call names a loader class and passes no
 * instance, so a further table needs its own line.
 */
#include "features/chat/chat_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/chat/broadcast_config.h"
#include "features/chat/chat_face_config.h"
#include "features/chat/hyper_link_config.h"

namespace features::chat {

void registerChatConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ChatFaceConfig>();
    loaders.provide<BroadcastConfig>();
    loaders.provide<HyperLinkConfig>();
}

}  // namespace features::chat

/*
 * Makes four configuration tables available by handing their loader types to the shared
 * ConfigLoaders instance; a further table of this module needs its own provide call in the same
 * function.
 */
#include "features/social/social_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/social/friend_invite_award_config.h"
#include "features/social/share_config.h"
#include "features/social/title_config.h"
#include "features/social/title_tab_config.h"

namespace features::social {

void registerSocialConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<TitleConfig>();
    loaders.provide<TitleTabConfig>();
    loaders.provide<ShareConfig>();
    loaders.provide<FriendInviteAwardConfig>();
}

}  // namespace features::social

// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::social {

// TitleConfig, TitleTabConfig, ShareConfig, FriendInviteAwardConfig.
void registerSocialConfigLoaders();

}  // namespace features::social

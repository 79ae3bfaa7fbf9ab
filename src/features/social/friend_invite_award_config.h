// The loader of the friend_invite_config table: its friend_invite_config records, read whole when
// the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::social {

class FriendInviteAwardConfig : public config::TableLoader<db_configs::friend_invite_config> {
public:
    FriendInviteAwardConfig()
        : TableLoader(config::ConfigFile::friend_invite_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features::social

// The loader of the broadcast_config table: its broadcast_config records, read by key or whole when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::chat {

class BroadcastConfig : public config::TableLoader<db_configs::broadcast_config> {
public:
    BroadcastConfig() : TableLoader(config::ConfigFile::broadcast_config) {}
};

}  // namespace features::chat

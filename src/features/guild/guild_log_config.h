// The loader of the guild_log_config table: its guild_log_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GuildLogConfig : public config::TableLoader<db_configs::guild_log_config> {
public:
    GuildLogConfig() : TableLoader(config::ConfigFile::guild_log_config) {}
};

}  // namespace features

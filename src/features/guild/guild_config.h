// The loader of the guild_config table: its guild_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GuildConfig : public config::TableLoader<db_configs::guild_config> {
public:
    GuildConfig() : TableLoader(config::ConfigFile::guild_config) {}
};

}  // namespace features

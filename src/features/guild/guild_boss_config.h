// The loader of the guild_boss_config table: its guild_boss_config records, read by key or whole
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GuildBossConfig : public config::TableLoader<db_configs::guild_boss_config> {
public:
    GuildBossConfig() : TableLoader(config::ConfigFile::guild_boss_config) {}
};

}  // namespace features

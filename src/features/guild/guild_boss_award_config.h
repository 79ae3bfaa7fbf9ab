// The loader of the guild_boss_award_config table: its guild_boss_award_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GuildBossAwardConfig : public config::TableLoader<db_configs::guild_boss_award_config> {
public:
    GuildBossAwardConfig() : TableLoader(config::ConfigFile::guild_boss_award_config) {}
};

}  // namespace features

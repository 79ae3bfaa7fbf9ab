// The loader of the guild_config table: the experience and member limit of each guild level.
#pragma once

#include <memory>
#include <optional>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guild {

class GuildConfig : public config::TableLoader<db_configs::guild_config> {
public:
    struct GuildData {
        int guildLevel = 0;
        int guildExp = 0;     // the experience at which this level starts
        int guildMember = 0;  // the member limit of this level
    };

    GuildConfig() : TableLoader(config::ConfigFile::guild_config) {}

    // The level's row, or none (no log line: the top level has no next row).
    std::optional<GuildData> GetGuildData(int level);
};

}  // namespace features::guild

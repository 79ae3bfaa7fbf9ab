// The loader of the guild_log_config table: the text template of each guild log kind.
#pragma once

#include <optional>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guild {

class GuildLogConfig : public config::TableLoader<db_configs::guild_log_config> {
public:
    struct GuildLogData {
        int logType = 0;
        std::string contents;  // a template with numbered placeholders {0}, {1}, ...
    };

    GuildLogConfig() : TableLoader(config::ConfigFile::guild_log_config) {}

    std::optional<GuildLogData> GetGuildLogData(int logType);
};

}  // namespace features::guild

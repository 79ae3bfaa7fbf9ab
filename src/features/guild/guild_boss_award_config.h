// The loader of the guild_boss_award_config table: the prizes the guild bosses name.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guild {

class GuildBossAwardConfig : public config::TableLoader<db_configs::guild_boss_award_config> {
public:
    struct GuildBossAwardConfigData {
        int awardId = 0;
        int awardType = 0;  // 1 item (itemId times itemNum), 2 hero (heroId)
        int itemId = 0;
        int itemNum = 0;
        int heroId = 0;
    };
    using DataPtr = std::shared_ptr<const GuildBossAwardConfigData>;

    GuildBossAwardConfig() : TableLoader(config::ConfigFile::guild_boss_award_config) {}

    // The award, or none with an error line (screens show a placeholder).
    DataPtr getGuildBossConfigAwardData(int awardId);
};

}  // namespace features::guild

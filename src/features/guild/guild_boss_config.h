// The loader of the guild_boss_config table: the guild bosses, singly or whole in table order.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guild {

class GuildBossConfig : public config::TableLoader<db_configs::guild_boss_config> {
public:
    struct GuildBossConfigData {
        int bossId = 0;
        int faceId = 0;    // hero picture resource of the portrait
        int battleId = 0;  // the battle fought against the boss
        std::string name;
        std::string describe;
        std::vector<int> awardIds;
    };
    using DataPtr = std::shared_ptr<const GuildBossConfigData>;

    GuildBossConfig() : TableLoader(config::ConfigFile::guild_boss_config) {}

    // The boss, or none with an error line: another boss's record would fight its battle.
    DataPtr getGuildBossConfigData(int bossId);
    // Every boss in table order, whatever was looked up singly before.
    std::vector<DataPtr> getAllGuildBossConfigData();

private:
    DataPtr convert(const db_configs::guild_boss_config& record);
    std::unordered_map<int, DataPtr> m_data;
};

}  // namespace features::guild

// The loader of the pvp_config table: one row per PvP mode, the hub's entries in table order.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::pvp {

class PvpConfig : public config::TableLoader<db_configs::pvp_config> {
public:
    // The values of the table's PvpType column.
    enum PvpType : int {
        None = 0,
        Arena = 1,
        Plunder = 2,
        Military = 3,
        ImperialExamination = 4,
        GuildMatch = 5,
        WorldBoss = 6,
        Pve = 7,
        GuildGlobalMatch = 8,
        GlobalSingleArena = 9,
    };

    PvpConfig() : TableLoader(config::ConfigFile::pvp_config) {}

    // Every row: the first call gives the table's order, later ones the order the rows were
    // filed by type (a later row of a type replaces the earlier one).
    std::vector<std::shared_ptr<const db_configs::pvp_config>> getAllPvpConfig();
    // The row of a type, or null.
    std::shared_ptr<const db_configs::pvp_config> getPvpConfig(int type);

private:
    void load();
    bool m_loaded = false;
    std::map<int, std::shared_ptr<const db_configs::pvp_config>> mConfigs;
    std::vector<int> m_filed;
};

}  // namespace features::pvp

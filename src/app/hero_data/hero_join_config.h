// The bond levels, read whole when the loader is created: by join id, and per bond series in
// table order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroJoinConfig : public config::TableLoader<db_configs::hero_join_config> {
public:
    // Field names as the tables spell them.
    struct HeroJoinData {
        int JoinSeriesId = 0;
        int JoinId = 0;
        std::string JoinDesc;
    };
    using DataPtr = std::shared_ptr<const HeroJoinData>;

    HeroJoinConfig();

    // The levels of a bond series in table order; none (logged) for a series without levels.
    std::optional<std::vector<DataPtr>> GetHeroJoinDataList(int heroJoinSeriesId) const;
    // One bond level; none (logged) for an unknown join id.
    DataPtr GetHeroJoinData(int heroJoinId) const;

private:
    std::unordered_map<int, DataPtr> mConfigs;
    std::unordered_map<int, std::vector<DataPtr>> mConfigsDict;
};

// The bond series: the bond's name, text and the hero series it joins. A missing series is
// answered with an empty record, logged and remembered once.
class HeroJoinSeriesConfig : public config::TableLoader<db_configs::hero_join_series_config> {
public:
    HeroJoinSeriesConfig() : TableLoader(config::ConfigFile::hero_join_series_config) {}

    // Never null.
    std::shared_ptr<const db_configs::hero_join_series_config> GetHeroJoinSeriesData(int id);

private:
    std::unordered_map<int, std::shared_ptr<const db_configs::hero_join_series_config>> mConfigs;
};

}  // namespace app::hero_data

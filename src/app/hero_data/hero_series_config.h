// The hero series table: the family of hero ids that are one character at different grades,
// with the bonds the series takes part in. The raw records stay cached for the bond calculation.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroSeriesConfig : public config::TableLoader<db_configs::hero_series_config> {
public:
    struct HeroSeriesConfigData {
        int seriesId = 0;
        std::string seriesName;
        std::string heroIntro;
        std::vector<int> heroIds;
        std::vector<int> heroJoins;   // hero bond series; empty when the record has none
        std::vector<int> equipJoins;  // equipment bond ids; empty when the record has none
        int DieSound = 0;             // the name the tables use
    };
    using DataPtr = std::shared_ptr<const HeroSeriesConfigData>;

    HeroSeriesConfig() : TableLoader(config::ConfigFile::hero_series_config) {}

    DataPtr getHeroSeriesConfigData(int seriesId);
    // The series' hero ids, or none when the series has no record.
    std::optional<std::vector<int>> getHeroIdsBySeriesId(int seriesId);
    // The raw table record, cached under the asked id when found.
    std::shared_ptr<const db_configs::hero_series_config> GetHeroJoinSeriesDataNew(int seriesId) {
        return getRecord(seriesId);
    }

private:
    std::unordered_map<int, DataPtr> m_data;
};

// The series record of the hero's series, or none (no such hero, series or table).
HeroSeriesConfig::DataPtr seriesOfHero(int heroId);
// The first hero id the series lists, or -1 when it lists none (or there is no table).
int firstHeroOfSeries(int seriesId);

}  // namespace app::hero_data

// The hero table: which heroes exist and their base values, converted once into shared records
// that every caller only reads. Also the tests that tell the player's own main heroine apart.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroConfig : public config::TableLoader<db_configs::hero_config> {
public:
    struct HeroConfigData {
        int heroId = 0;
        std::string heroName;
        int seriesId = 0;
        int resId = 0;
        int color = 0;
        int evolution = 0;
        int aptitude = 0;
        int gender = 0;  // 0 none, 1 male, 2 female
        int maxLevel = 0;
        int atkType = 0;  // 1 physical, anything else magic
        int atk = 0;
        int wuliDef = 0;
        int fashuDef = 0;
        int hp = 0;
        int power = 0;
        int talentId = 0;
        int orientationId = 0;
        std::vector<int> skillIds;
        int soulValue = 0;
        std::vector<int> heroSounds;
        std::string heroTalk;
        int nextHeroId = 0;  // below 1: the hero cannot evolve
        int evoLevel = 0;
        int SoulID = 0;   // the name the tables use
        int SoulNum = 0;  // the name the tables use
        int Silver = 0;   // the name the tables use
    };
    using DataPtr = std::shared_ptr<const HeroConfigData>;

    HeroConfig() : TableLoader(config::ConfigFile::hero_config) {}

    // The hero's record, or none. A negative id is answered at once without a read; a missing
    // id is not remembered, so a later call asks the store again.
    DataPtr getHeroConfigData(int heroId);
    // The found records of the series' hero ids in the series' order; none when the series has
    // no record or no hero ids.
    std::optional<std::vector<DataPtr>> getHerosDataBySeriesId(int seriesId);

private:
    std::unordered_map<int, DataPtr> m_data;
};

// The hero's record from the registered hero table, or none (no table yet, no such hero).
HeroConfig::DataPtr heroRecord(int heroId);
// The hero table's stored row itself, for the fields the converted record leaves out.
std::shared_ptr<const db_configs::hero_config> heroTableRow(int heroId);

// The main heroine's hero ids and series.
struct CheckRole {
    static bool checkRoleByHeroId(int heroid) { return heroid >= 300001 && heroid <= 300999; }
    static bool checkRoleBySeriesId(int SeriesId) { return SeriesId == 3001 || SeriesId == 3002; }
};

}  // namespace app::hero_data

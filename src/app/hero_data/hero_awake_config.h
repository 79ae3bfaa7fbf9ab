// The hero awakening costs by series, star and level, cached per series under
// star * StarParm + level.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroAwakeConfig : public config::TableLoader<db_configs::hero_awake_config> {
public:
    // Levels 0 to 99 per star; a level of 100 or more would share its key with the next star.
    static constexpr int StarParm = 100;

    struct HeroAwakeData {
        int mHeroSeriesId = 0;
        int mAwakeStar = 0;
        int mAwakeLevel = 0;
        int mCostSilver = 0;
        int mDescripId = 0;
        int mStuff1Id = 0;
        int mStuff1Num = 0;
        int mStuff2Id = 0;
        int mStuff2Num = 0;
        int mStuff3Id = 0;
        int mStuff3Num = 0;
        std::map<int, int> mDicIndexandIds;  // awakening-equipment slot 1 to 4 -> equipment id
    };
    using DataPtr = std::shared_ptr<const HeroAwakeData>;

    HeroAwakeConfig() : TableLoader(config::ConfigFile::hero_awake_config) {}

    DataPtr getHeroAwakeByParm(int seriesId, int star, int level);

    // Whether the inner cache of the series holds the key (tests of the cache layout).
    bool isCached(int seriesId, int innerKey) const;

private:
    std::unordered_map<int, std::unordered_map<int, DataPtr>> m_data;
};

}  // namespace app::hero_data

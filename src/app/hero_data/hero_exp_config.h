// The hero experience curve: the hero and role experience values of each level.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "app/hero_data/converted_cache.h"

namespace app::hero_data {

class HeroExpConfig : public config::TableLoader<db_configs::hero_exp_config> {
public:
    struct HeroExpConfigData {
        int nextLevel = 0;
        int exp = 0;
        int roleExp = 0;
    };
    using DataPtr = std::shared_ptr<const HeroExpConfigData>;

    HeroExpConfig() : TableLoader(config::ConfigFile::hero_exp_config) {}

    DataPtr getExpConfigData(int nextLevel);

private:
    ConvertedCache<HeroExpConfigData> m_data;
};

}  // namespace app::hero_data

// The hero orientations (the role a hero plays in battle): name, icon and detail text.
#pragma once

#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "app/hero_data/converted_cache.h"

namespace app::hero_data {

class HeroOrientationConfig : public config::TableLoader<db_configs::hero_orientation_config> {
public:
    struct HeroOrientationConfigData {
        int orientationId = 0;
        std::string orientationName;
        std::string orientationIcon;
        std::string orientationDetail;
    };
    using DataPtr = std::shared_ptr<const HeroOrientationConfigData>;

    HeroOrientationConfig() : TableLoader(config::ConfigFile::hero_orientation_config) {}

    DataPtr getHeroOrientationConfigData(int orientationId);

private:
    ConvertedCache<HeroOrientationConfigData> m_data;
};

}  // namespace app::hero_data

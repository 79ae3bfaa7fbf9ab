// The hero talents: name and description by talent id.
#pragma once

#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "app/hero_data/converted_cache.h"

namespace app::hero_data {

class HeroTalentConfig : public config::TableLoader<db_configs::talent_config> {
public:
    // The converter in hero_small_configs.cpp fills these fields by position. The two strings
    // could be swapped without a compile error, so a change of order here needs the same change
    // there.
    struct HeroTalentConfigData {
        int talentId = 0;
        std::string talentName;
        std::string desc;
    };
    using DataPtr = std::shared_ptr<const HeroTalentConfigData>;

    HeroTalentConfig() : TableLoader(config::ConfigFile::talent_config) {}

    // Callers share a const struct, so none can alter it for the others.
    DataPtr getHeroTalentData(int talentId);

private:
    ConvertedCache<HeroTalentConfigData> m_data;
};

}  // namespace app::hero_data

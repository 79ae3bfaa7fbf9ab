// The hero souls: which hero a soul item composes into, for how many souls and how much silver.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "app/hero_data/converted_cache.h"

namespace app::hero_data {

class SoulConfig : public config::TableLoader<db_configs::soul_config> {
public:
    // Field names as the tables spell them.
    struct SoulConfigData {
        int SoulId = 0;
        int HeroId = 0;
        int TongQian = 0;
        int Count = 0;
    };
    using DataPtr = std::shared_ptr<const SoulConfigData>;

    SoulConfig() : TableLoader(config::ConfigFile::soul_config) {}

    DataPtr getSoulConfigDataBySoulId(int soulId);

private:
    ConvertedCache<SoulConfigData> m_data;
};

}  // namespace app::hero_data

// The loader of the hero pictures: records of hero_res_config and of its second table
// hero_res_config_special, by picture id, read on first use.
#pragma once

#include <cstdint>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class HeroResConfig : public config::TableLoader<db_configs::hero_res_config> {
public:
    HeroResConfig() : TableLoader(config::ConfigFile::hero_res_config) {}

    // The picture of the special table under the id, or none.
    std::shared_ptr<const db_configs::hero_res_config_special> getSpecialRecord(int32_t resId) {
        return m_special.getRecord(resId);
    }

private:
    config::TableLoader<db_configs::hero_res_config_special> m_special{
        config::ConfigFile::hero_res_config_special};
};

}  // namespace features

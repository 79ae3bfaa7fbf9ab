// The loader of the jewel_transform_config table: its jewel_transform_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <memory>

namespace features::jewels {

class JewelTransformConfig : public config::TableLoader<db_configs::jewel_transform_config> {
public:
    JewelTransformConfig() : TableLoader(config::ConfigFile::jewel_transform_config) {}

    // The conversion row of a source jewel, or none.
    std::shared_ptr<const db_configs::jewel_transform_config> getDataByGemId(int gemId) {
        return getRecord(gemId);
    }
};

}  // namespace features::jewels

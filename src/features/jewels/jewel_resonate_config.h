// The loader of the jewel_resonate_config table: its jewel_resonate_config records, read by key or
// whole when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include <memory>

#include "config/table_loader.h"

namespace features {

class JewelResonateConfig : public config::TableLoader<db_configs::jewel_resonate_config> {
public:
    JewelResonateConfig() : TableLoader(config::ConfigFile::jewel_resonate_config) {}

    // The row of a jewel resonance level, or none.
    std::shared_ptr<const db_configs::jewel_resonate_config> GetJewelResonateData(int resonateLevel) {
        return getRecord(resonateLevel);
    }
    // The ResonateLevel of the last row (in table order) whose JewelLevel is at most
    // `jewelLevel`; 0 below the first row or for an empty table.
    int getResonateLevel(int jewelLevel);
};

}  // namespace features

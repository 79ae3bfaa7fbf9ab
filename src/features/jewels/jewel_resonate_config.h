// The loader of the jewel_resonate_config table: its jewel_resonate_config records, read by key or
// whole when first asked, as the loader's own resonance rows.
#pragma once

#include "config/db_configs_fwd.h"
#include <map>
#include <memory>
#include <vector>

#include "config/table_loader.h"

namespace features::jewels {

class JewelResonateConfig : public config::TableLoader<db_configs::jewel_resonate_config> {
public:
    // One resonance row: the level, the lowest jewel level that reaches it and its two bonuses.
    struct JewelResonateData {
        int resonateLevel = 0;
        int equipLevel = 0;  // the table's JewelLevel
        int property1 = 0;
        int value1 = 0;
        int property2 = 0;
        int value2 = 0;
    };

    JewelResonateConfig() : TableLoader(config::ConfigFile::jewel_resonate_config) {}

    // The row of a resonance level, or none (a miss asks the store again next time).
    std::shared_ptr<const JewelResonateData> GetJewelResonateData(int resonateLevel);
    // The resonance level that a lowest jewel level reaches: the level of the first row (table
    // order, ascending by JewelLevel) whose JewelLevel equals it, else that of the row before the
    // first one above it (0 below the first row), else the last row's (every row below it); 0
    // for an empty table.
    int getResonateLevel(int jewelLevel);
    // The ResonateLevel of the first row in table order; 0 for an empty table.
    int getMinResonateLevel();
    // All rows in table order, read once on the first ordered look-up.
    const std::vector<std::shared_ptr<const JewelResonateData>>& ordered();

private:

    std::map<int, std::shared_ptr<const JewelResonateData>> mConfigs;
    std::vector<std::shared_ptr<const JewelResonateData>> eData;
};

}  // namespace features::jewels

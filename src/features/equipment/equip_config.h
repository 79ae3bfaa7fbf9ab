// The loader of the equip_config table: each equipment's position, quality, level and star caps,
// upgrade cost factor and its level and refine growths, read by equipment id when first asked.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/item_data_base.h"
#include "config/table_loader.h"

namespace features::equipment {

class EquipConfig : public config::TableLoader<db_configs::equip_config> {
public:
    struct GrowData {
        int growId = 0;
        int growFactor = 0;  // ten-thousandths
    };
    class EquipConfigData : public config::ItemDataBase {
    public:
        explicit EquipConfigData(const db_configs::equip_config& row);
        int equipId = 0;
        int pos = 0;
        int equipQuality = 0;
        int maxProps = 0;  // MaxLevel
        int maxStars = 0;
        int costParm = 0;  // ten-thousandths
        int qualityLevel = 0;
        // Growth pairs 1 to 3 (level) and 4 to 6 (refine), each only with an id and a factor
        // above 0, in pair order.
        std::vector<GrowData> growDataList;
        std::vector<GrowData> refineGrowList;
    };

    EquipConfig() : TableLoader(config::ConfigFile::equip_config) {}

    // None for an equipment without a row (asked again next time).
    std::shared_ptr<const EquipConfigData> getEquipConfigData(int equipId);

private:
    std::unordered_map<int, std::shared_ptr<const EquipConfigData>> mConfigs;
};

}  // namespace features::equipment

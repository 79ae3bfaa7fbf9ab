// The loader of the equip_resonate_config table: the resonance levels a team slot's lowest
// equipment level reaches, with their bonus attributes; rows ascend by equipment level.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "features/base/attr_pair.h"

namespace features::equipment {

class EquipResonateConfig : public config::TableLoader<db_configs::equip_resonate_config> {
public:
    struct EquipResonateData {
        int resonateLevel = 0;
        int equipLevel = 0;
        std::vector<base::AttrPair> attrPairs;  // the pairs whose attribute id is above 0
    };

    EquipResonateConfig() : TableLoader(config::ConfigFile::equip_resonate_config) {}

    std::shared_ptr<const EquipResonateData> GetEquipResonateData(int resonateLevel);
    // The resonance level of the last row whose EquipLevel is at most `equipLevel`; 0 below the
    // first row and for an empty table (read again at the next call).
    int getResonateLevel(int equipLevel);
    // Every row in table order (after a level lookup).
    const std::vector<std::shared_ptr<const EquipResonateData>>& rows() const { return eData; }

private:
    static std::shared_ptr<const EquipResonateData> make(const db_configs::equip_resonate_config& r);
    std::unordered_map<int, std::shared_ptr<const EquipResonateData>> mConfigs;
    std::vector<std::shared_ptr<const EquipResonateData>> eData;
};

}  // namespace features::equipment

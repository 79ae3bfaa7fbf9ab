// The loader of the equip_evo_config table: an equipment's evolution step, the piece it turns
// into, the materials and the silver, read by equipment id when first asked.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::equipment {

class EquipEvoConfig : public config::TableLoader<db_configs::equip_evo_config> {
public:
    struct Stuff {
        int stuffId = 0;
        int stuffNum = 0;
    };
    struct EquipEvoData {
        int equipId = 0;
        int evo = 0;
        int nextEquipId = 0;  // 0 at the last step
        int cost = 0;         // silver; 0 at the last step
        std::vector<Stuff> stuffList;  // empty at the last step
    };

    EquipEvoConfig() : TableLoader(config::ConfigFile::equip_evo_config) {}

    std::shared_ptr<const EquipEvoData> GetEquipEvoData(int equipId);

private:
    std::unordered_map<int, std::shared_ptr<const EquipEvoData>> mConfigs;
};

}  // namespace features::equipment

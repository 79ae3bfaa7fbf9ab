// The loader of the map-line table: the line leading to a battle, read by key on demand; misses
// are asked of the store again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "config/base_proto_data.h"
#include "config/db_configs_fwd.h"

namespace features::campaign {

class BattleBezierConfig : public config::BaseProtoData {
public:
    std::shared_ptr<const db_configs::battle_bezier_config> getBattleBezier(int32_t battleId);

private:
    std::unordered_map<int32_t, std::shared_ptr<const db_configs::battle_bezier_config>> mConfigs;
};

}  // namespace features::campaign

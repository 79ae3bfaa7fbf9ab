// The loader of the stage-box table: the stored records, read by key on demand and kept under
// the record's own box id.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "config/base_proto_data.h"
#include "config/db_configs_fwd.h"

namespace features::campaign {

class StageBoxConfig : public config::BaseProtoData {
public:
    // The record or none; a miss is asked of the store again next time.
    std::shared_ptr<const db_configs::DBStageBoxConfig> GetStageBoxConfig(int32_t id);

private:
    std::unordered_map<int32_t, std::shared_ptr<const db_configs::DBStageBoxConfig>> mConfigs;
};

}  // namespace features::campaign

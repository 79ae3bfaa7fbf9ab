// The loader of the stage table: every stage row, read whole when the loader is created, by id
// and in table order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "engine/math.h"

namespace features::campaign {

struct StageConfigData {
    int32_t stageId = 0;
    // 2 marks an elite stage.
    int32_t stageType = 0;
    // The table has no area column: always 0.
    int32_t areaId = 0;
    int32_t unlockLevel = 0;
    std::string name;
    std::string lockTip;
    engine::Vec3 heDengPos;
    int32_t heDengColor = 0;
    std::string areaBG, lanternBg, avatarPath, dramaTitle, dramaContent;
    int32_t cacheImage = 0;
};

class StageConfig : public config::BaseProtoData {
public:
    // Reads the whole table; a table in the index that cannot be read raises ConfigError.
    StageConfig();

    std::shared_ptr<const StageConfigData> getStageConfigData(int32_t stageId) const;
    // The rows of the area in table order: every row for 0, none for any other id.
    std::vector<std::shared_ptr<const StageConfigData>> getAreaStageData(int32_t areaId) const;
    std::vector<std::shared_ptr<const StageConfigData>> getStagesByType(int32_t type) const;

    const std::vector<std::shared_ptr<const StageConfigData>>& rows() const {
        return mListConfigs;
    }

private:
    std::unordered_map<int32_t, std::shared_ptr<const StageConfigData>> mConfigs;
    std::vector<std::shared_ptr<const StageConfigData>> mListConfigs;
};

}  // namespace features::campaign

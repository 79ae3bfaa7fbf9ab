// The loader of the fair_award_config table: the temple fair's grid kinds, read by key when first
// asked and kept converted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class FairAwardConfigs : public config::TableLoader<db_configs::fair_award_config> {
public:
    struct FairAwardData {
        int32_t GridType = 0;
        std::string IconName, ItemTitle, ItemDes;
        int32_t PropsType = 0, PropsId = 0, PropsNum = 0, resId = 0;
        std::string talkDes;
        int32_t effectTarget = 0;
    };

    FairAwardConfigs() : TableLoader(config::ConfigFile::fair_award_config) {}
    // The grid kind's row, or null (nothing cached then).
    std::shared_ptr<const FairAwardData> getAwardData(int32_t awardType);

private:
    std::map<int32_t, std::shared_ptr<const FairAwardData>> mConfigs;
};

}  // namespace features::activities

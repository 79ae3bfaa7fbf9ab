// The loader of the award_consume_active_config table: its award_consume_active_config records,
// read whole when the loader is created, and the texts of a consume event and of its goals.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::events {

class AwardConsumeActiveConfig
    : public config::TableLoader<db_configs::award_consume_active_config> {
public:
    struct AwardConsumeActiveConfigData {
        int AwardId = 0;
        int GoalType = 0;
        std::string ConsumeDesc, TaskConditions, BtnLabelGo, BtnLabelGet, ExplainTitle, ExplainContent;
    };

    AwardConsumeActiveConfig();

    // The first row of the event (its page texts), or null.
    const AwardConsumeActiveConfigData* getAwardData(int awardId);
    // The first row of the event's goal type, or null.
    const AwardConsumeActiveConfigData* getAwardData(int awardId, int goalType);
    std::vector<AwardConsumeActiveConfigData> getAllAwardData();

private:
    void build();
    bool mBuilt = false;
    std::map<int, AwardConsumeActiveConfigData> mConfigs;  // by row number
};

}  // namespace features::events

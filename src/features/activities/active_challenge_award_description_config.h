// The loader of the active_challenge_award_description_config table: the challenge's award
// ladder by damage, kept in table order, read whole when the loader is created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class ActiveChallengeAwardDescriptionConfig
    : public config::TableLoader<db_configs::active_challenge_award_description_config> {
public:
    struct ActiveChallengeAwardDescriptionConfigData {
        int32_t key = 0;
        std::string damage;
        int32_t award1 = 0, award1Type = 0, award1Count = 0;
        int32_t award2 = 0, award2Type = 0, award2Count = 0;
    };

    ActiveChallengeAwardDescriptionConfig();
    // The rows in table order (empty without the table).
    std::vector<ActiveChallengeAwardDescriptionConfigData> getAllAwardData() const;

private:
    std::vector<ActiveChallengeAwardDescriptionConfigData> mConfigs;  // in table order
};

}  // namespace features::activities

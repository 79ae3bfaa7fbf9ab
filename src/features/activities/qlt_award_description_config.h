// The loader of the qlt_award_description_config table: the cool platform's award ladder by
// rounds, kept in table order, read whole when the loader is created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class QltAwardDescriptionConfig
    : public config::TableLoader<db_configs::qlt_award_description_config> {
public:
    struct QltAwardDescriptionConfigData {
        std::string RoundNum;
        int32_t award1 = 0, award1Type = 0, award1Count = 0;
        int32_t award2 = 0, award2Type = 0, award2Count = 0;
    };

    QltAwardDescriptionConfig();
    // The rows in table order (empty without the table).
    std::vector<QltAwardDescriptionConfigData> getAllAwardData() const;

private:
    std::vector<QltAwardDescriptionConfigData> mConfigs;  // in table order
};

}  // namespace features::activities

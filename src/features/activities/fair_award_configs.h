// The loader of the fair_award_config table: its fair_award_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class FairAwardConfigs : public config::TableLoader<db_configs::fair_award_config> {
public:
    FairAwardConfigs() : TableLoader(config::ConfigFile::fair_award_config) {}
};

}  // namespace features

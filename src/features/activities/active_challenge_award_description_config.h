// The loader of the active_challenge_award_description_config table: its
// active_challenge_award_description_config records, read whole when the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ActiveChallengeAwardDescriptionConfig
    : public config::TableLoader<db_configs::active_challenge_award_description_config> {
public:
    ActiveChallengeAwardDescriptionConfig()
        : TableLoader(config::ConfigFile::active_challenge_award_description_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features

// The loader of the pet_exp_config table: its pet_exp_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class PetExpConfig : public config::TableLoader<db_configs::pet_exp_config> {
public:
    PetExpConfig()
        : TableLoader(config::ConfigFile::pet_exp_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

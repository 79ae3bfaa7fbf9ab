// The loader of the pet_config table: its pet_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class PetConfig : public config::TableLoader<db_configs::pet_config> {
public:
    PetConfig() : TableLoader(config::ConfigFile::pet_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

// The loader of the material_config table: its material_config records, read whole when the loader
// is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class MaterialConfig : public config::TableLoader<db_configs::material_config> {
public:
    MaterialConfig()
        : TableLoader(config::ConfigFile::material_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

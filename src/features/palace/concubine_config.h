// The loader of the concubine_config table: its concubine_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class ConcubineConfig : public config::TableLoader<db_configs::concubine_config> {
public:
    ConcubineConfig() : TableLoader(config::ConfigFile::concubine_config) {}
};

}  // namespace features::palace

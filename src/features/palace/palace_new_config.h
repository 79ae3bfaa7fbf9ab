// The loader of the palace_config table: its DBPalaceItem records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class PalaceNewConfig : public config::TableLoader<db_configs::DBPalaceItem> {
public:
    PalaceNewConfig() : TableLoader(config::ConfigFile::palace_config) {}
};

}  // namespace features

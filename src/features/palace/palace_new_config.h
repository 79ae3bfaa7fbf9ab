// The loader of the palace_config table: its DBPalaceItem records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class PalaceNewConfig : public config::TableLoader<db_configs::DBPalaceItem> {
public:
    PalaceNewConfig() : TableLoader(config::ConfigFile::palace_config) {}

    // The production record of the hero placed in a palace (the table is keyed by hero id), or
    // none. Found records are kept: the production clocks read it every frame.
    std::shared_ptr<const db_configs::DBPalaceItem> GetPalaceItem(int palaceID);
};

}  // namespace features::palace

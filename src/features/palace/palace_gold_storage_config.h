// The loader of the palace_gold_storage_config table: its DBPalaceGoldStorage records, read whole
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class PalaceGoldStorageConfig : public config::TableLoader<db_configs::DBPalaceGoldStorage> {
public:
    PalaceGoldStorageConfig() : TableLoader(config::ConfigFile::palace_gold_storage_config) {}

    // The whole ladder in table order, read once; the same list on every call.
    const std::vector<std::shared_ptr<const db_configs::DBPalaceGoldStorage>>& GetGoldStoreageList();
};

}  // namespace features::palace

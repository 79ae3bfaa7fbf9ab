// The loader of the item_drop_config table: its item_drop_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ItemDropConfig : public config::TableLoader<db_configs::item_drop_config> {
public:
    ItemDropConfig() : TableLoader(config::ConfigFile::item_drop_config) {}
};

}  // namespace features

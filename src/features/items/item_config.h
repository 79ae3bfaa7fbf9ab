// The loader of the item table: item records by item id, read on first use, or the whole table.
// It serves the item-like entries of other tables (ItemDataBase) their names and colours.
#pragma once

#include <cstdint>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/item_data_base.h"
#include "config/table_loader.h"

namespace features {

class ItemConfig : public config::TableLoader<db_configs::item_config> {
public:
    using ItemDataBase = config::ItemDataBase;

    ItemConfig() : TableLoader(config::ConfigFile::item_config) {}

    // The item record of the id, or none.
    std::shared_ptr<const db_configs::item_config> getItemConfigData(int32_t itemId) {
        return getRecord(itemId);
    }
};

}  // namespace features

// The loader of the exp_item_config table: its exp_item_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class ExpItemConfig : public config::TableLoader<db_configs::exp_item_config> {
public:
    ExpItemConfig() : TableLoader(config::ConfigFile::exp_item_config) {}
};

}  // namespace features::growth

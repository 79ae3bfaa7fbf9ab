// The loader of the goods_config table: its goods_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GoodsConfig : public config::TableLoader<db_configs::goods_config> {
public:
    GoodsConfig()
        : TableLoader(config::ConfigFile::goods_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

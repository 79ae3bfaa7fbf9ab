// The loader of the fashion_config table: its fashion_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class FashionConfig : public config::TableLoader<db_configs::fashion_config> {
public:
    FashionConfig()
        : TableLoader(config::ConfigFile::fashion_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

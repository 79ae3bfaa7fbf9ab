// The loader of the fashion_suit_config table: its fashion_suit_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class FashionSuitConfig : public config::TableLoader<db_configs::fashion_suit_config> {
public:
    FashionSuitConfig()
        : TableLoader(config::ConfigFile::fashion_suit_config, config::TableRead::WholeAtCreation) {
    }
};

}  // namespace features

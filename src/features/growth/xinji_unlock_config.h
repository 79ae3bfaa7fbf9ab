// The loader of the xinji_unlock_config table: its xinji_unlock_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class XinjiUnlockConfig : public config::TableLoader<db_configs::xinji_unlock_config> {
public:
    XinjiUnlockConfig()
        : TableLoader(config::ConfigFile::xinji_unlock_config, config::TableRead::WholeAtCreation) {
    }
};

}  // namespace features

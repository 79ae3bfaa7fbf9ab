// The loader of the pack_tab_config table: its pack_tab_config records, read whole when the loader
// is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class PackTabConfig : public config::TableLoader<db_configs::pack_tab_config> {
public:
    PackTabConfig()
        : TableLoader(config::ConfigFile::pack_tab_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features

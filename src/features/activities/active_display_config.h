// The loader of the active_display_config table: its active_display_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ActiveDisplayConfig : public config::TableLoader<db_configs::active_display_config> {
public:
    ActiveDisplayConfig() : TableLoader(config::ConfigFile::active_display_config) {}
};

}  // namespace features

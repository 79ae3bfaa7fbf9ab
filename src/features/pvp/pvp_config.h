// The loader of the pvp_config table: its pvp_config records, read whole when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class PvpConfig : public config::TableLoader<db_configs::pvp_config> {
public:
    PvpConfig() : TableLoader(config::ConfigFile::pvp_config) {}
};

}  // namespace features

// The loader of the active_where_go_config table: its active_where_go_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::challenges {

class ActiveWhereGoConfig : public config::TableLoader<db_configs::active_where_go_config> {
public:
    ActiveWhereGoConfig() : TableLoader(config::ConfigFile::active_where_go_config) {}
};

}  // namespace features::challenges

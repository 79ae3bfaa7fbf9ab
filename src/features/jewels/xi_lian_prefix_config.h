// The loader of the xilian_prefix_config table: its xilian_prefix_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class XiLianPrefixConfig : public config::TableLoader<db_configs::xilian_prefix_config> {
public:
    XiLianPrefixConfig() : TableLoader(config::ConfigFile::xilian_prefix_config) {}
};

}  // namespace features

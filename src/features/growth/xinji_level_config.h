// The loader of the xinji_level_config table: its xinji_level_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class XinjiLevelConfig : public config::TableLoader<db_configs::xinji_level_config> {
public:
    XinjiLevelConfig() : TableLoader(config::ConfigFile::xinji_level_config) {}
};

}  // namespace features

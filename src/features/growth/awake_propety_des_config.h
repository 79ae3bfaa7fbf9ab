// The loader of the awake_propetydes_config table: its awake_propetydes_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class AwakePropetyDesConfig : public config::TableLoader<db_configs::awake_propetydes_config> {
public:
    AwakePropetyDesConfig() : TableLoader(config::ConfigFile::awake_propetydes_config) {}
};

}  // namespace features

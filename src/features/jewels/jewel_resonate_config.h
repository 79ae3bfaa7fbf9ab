// The loader of the jewel_resonate_config table: its jewel_resonate_config records, read by key or
// whole when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class JewelResonateConfig : public config::TableLoader<db_configs::jewel_resonate_config> {
public:
    JewelResonateConfig() : TableLoader(config::ConfigFile::jewel_resonate_config) {}
};

}  // namespace features

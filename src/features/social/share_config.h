// The loader of the share_config table: its share_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ShareConfig : public config::TableLoader<db_configs::share_config> {
public:
    ShareConfig() : TableLoader(config::ConfigFile::share_config) {}
};

}  // namespace features

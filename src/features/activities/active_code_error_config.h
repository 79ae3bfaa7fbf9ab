// The loader of the active_code_error_config table: its active_code_error_config records, read by
// key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class ActiveCodeErrorConfig : public config::TableLoader<db_configs::active_code_error_config> {
public:
    ActiveCodeErrorConfig() : TableLoader(config::ConfigFile::active_code_error_config) {}
};

}  // namespace features

// The loader of the token_config table: its token_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TokenConfig : public config::TableLoader<db_configs::token_config> {
public:
    TokenConfig() : TableLoader(config::ConfigFile::token_config) {}
};

}  // namespace features

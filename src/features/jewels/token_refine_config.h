// The loader of the token_refine_config table: its token_refine_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TokenRefineConfig : public config::TableLoader<db_configs::token_refine_config> {
public:
    TokenRefineConfig() : TableLoader(config::ConfigFile::token_refine_config) {}
};

}  // namespace features

// The loader of the token_define_config table: its token_define_config records, read by key when
// first asked.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::jewels {

class TokenDefineConfig : public config::TableLoader<db_configs::token_define_config> {
public:
    TokenDefineConfig() : TableLoader(config::ConfigFile::token_define_config) {}
    std::shared_ptr<const db_configs::token_define_config> getTokenDefineConfig(int tokenId) {
        return getRecord(tokenId);
    }
};

}  // namespace features::jewels

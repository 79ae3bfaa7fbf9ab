// The loader of the token_config table: its token_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include <memory>
#include <vector>

#include "config/table_loader.h"
#include "features/base/attr_pair.h"

namespace features::jewels {

class TokenConfig : public config::TableLoader<db_configs::token_config> {
public:
    TokenConfig() : TableLoader(config::ConfigFile::token_config) {}
    // The keepsake's attributes at a level: (Type1, Value1) when Value1 is above 0, then
    // (Type2, Value2) when Value2 is above 0; empty without a row.
    std::vector<base::AttrPair> getPropety(int tokenId, int tokenLevel);
    // The row of a keepsake at a level (cached by the (id, level) pair), or none.
    std::shared_ptr<const db_configs::token_config> getTokenConfig(int tokenId, int tokenLevel) {
        return getRecord(tokenId, tokenLevel);
    }
};

}  // namespace features::jewels

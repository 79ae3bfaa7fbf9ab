// The loader of the token_refine_config table: its token_refine_config records, read by key when
// first asked.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "features/base/attr_pair.h"
#include "protocol/module_props.pb.h"

namespace features::jewels {

class TokenRefineConfig : public config::TableLoader<db_configs::token_refine_config> {
public:
    TokenRefineConfig() : TableLoader(config::ConfigFile::token_refine_config) {}
    // The keepsake's refine attribute at a refine degree when the row exists and its value is
    // above 0, else empty.
    std::vector<base::AttrPair> getPropety(int tokenId, int degree);
    // The refine row of a keepsake at a refine degree (cached by the (id, degree) pair), or none.
    std::shared_ptr<const db_configs::token_refine_config> getTokenDefineConfig(int tokenId, int degree) {
        return getRecord(tokenId, degree);
    }

    // A refine degree's materials text: groups separated by "|", each "item id,item type,count".
    // Groups with fewer than three numbers are skipped, empty groups ignored.
    static std::vector<module_props::PBPropsInfo> getMaterialsByConfigString(std::string_view text);
};

}  // namespace features::jewels

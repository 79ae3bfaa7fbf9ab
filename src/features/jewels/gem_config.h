// The loader of the gem_config table: its DBGemItem records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"
#include "features/base/attr_pair.h"

#include <memory>
#include <vector>

namespace features::jewels {

class GemConfig : public config::TableLoader<db_configs::DBGemItem> {
public:
    GemConfig() : TableLoader(config::ConfigFile::gem_config) {}

    // The row of a jewel id, or none (a miss asks the store again next time).
    std::shared_ptr<const db_configs::DBGemItem> GetGemItem(int gemID) { return getRecord(gemID); }
    // The jewel's one bonus (AttrType, AttrValue), whatever the value; empty without a row.
    std::vector<base::AttrPair> getAttrPairs(int gemID);
};

}  // namespace features::jewels

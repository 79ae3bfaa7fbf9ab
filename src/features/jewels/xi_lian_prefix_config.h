// The loader of the xilian_prefix_config table: the refining-stone prefixes (suits) with their
// two-piece and four-piece bonuses.
#pragma once

#include <memory>
#include <unordered_map>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::jewels {

class XiLianPrefixConfig : public config::TableLoader<db_configs::xilian_prefix_config> {
public:
    XiLianPrefixConfig() : TableLoader(config::ConfigFile::xilian_prefix_config) {}
    // The prefix row, or none. Unlike the other loaders a missing prefix is remembered too: the
    // stone screens ask for the same few prefixes on every redraw.
    std::shared_ptr<const db_configs::xilian_prefix_config> GetXiLianPrefixConfig(int prefixId) {
        auto it = mConfigs.find(prefixId);
        if (it != mConfigs.end()) return it->second;
        auto row = getRecord(prefixId);
        mConfigs.emplace(prefixId, row);
        return row;
    }

private:
    std::unordered_map<int, std::shared_ptr<const db_configs::xilian_prefix_config>> mConfigs;
};

}  // namespace features::jewels

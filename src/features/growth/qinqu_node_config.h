// The music score paragraph table: one row per (paragraph id, level), kept under the pair once
// read (paragraph levels are not bound to stay below any limit).
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class QinquNodeConfig : public config::TableLoader<db_configs::DBQinquNode> {
public:
    QinquNodeConfig() : TableLoader(config::ConfigFile::qinqu_node_config) {}

    // The paragraph row of the level, or none (a miss is asked again next time).
    std::shared_ptr<const db_configs::DBQinquNode> GetQinquNode(int id, int level);

private:
    std::map<std::pair<int, int>, std::shared_ptr<const db_configs::DBQinquNode>> mConfigs;
};

}  // namespace features::growth

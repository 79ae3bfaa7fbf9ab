// The loader of the qinqu_node_config table: its DBQinquNode records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QinquNodeConfig : public config::TableLoader<db_configs::DBQinquNode> {
public:
    QinquNodeConfig() : TableLoader(config::ConfigFile::qinqu_node_config) {}
};

}  // namespace features

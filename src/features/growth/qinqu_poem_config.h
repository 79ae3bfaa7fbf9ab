// The loader of the qinqu_poem_config table: its DBQinquPoem records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QinquPoemConfig : public config::TableLoader<db_configs::DBQinquPoem> {
public:
    QinquPoemConfig() : TableLoader(config::ConfigFile::qinqu_poem_config) {}
};

}  // namespace features

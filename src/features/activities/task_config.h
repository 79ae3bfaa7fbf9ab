// The loader of the task_config table: its task_config records, read by key or whole when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TaskConfig : public config::TableLoader<db_configs::task_config> {
public:
    TaskConfig() : TableLoader(config::ConfigFile::task_config) {}
};

}  // namespace features

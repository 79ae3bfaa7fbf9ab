// The loader of the task_day_config table: its task_day_config records, read by key or whole when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TaskDayConfig : public config::TableLoader<db_configs::task_day_config> {
public:
    TaskDayConfig() : TableLoader(config::ConfigFile::task_day_config) {}
};

}  // namespace features

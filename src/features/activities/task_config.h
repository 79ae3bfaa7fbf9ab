// The loader of the task_config table: its task_config records, read by key or whole when first
// asked.
#pragma once

#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class TaskConfig : public config::TableLoader<db_configs::task_config> {
public:
    TaskConfig() : TableLoader(config::ConfigFile::task_config) {}
    // The task's row, or null; a missing id above 0 logs a warning.
    std::shared_ptr<const db_configs::task_config> getTaskConfigData(int taskId);
};

}  // namespace features::activities

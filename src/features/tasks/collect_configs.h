// The loaders of the collection tables: the heroines counted by the collection (collect_config)
// and the collection tasks (collect_task_config), each read whole when the loader is created.
// Nothing reads them yet: the collection tasks are claimed through the task claim request.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::tasks {

class CollectConfig : public config::TableLoader<db_configs::collect_config> {
public:
    CollectConfig();
};

class CollectTaskConfig : public config::TableLoader<db_configs::collect_task_config> {
public:
    CollectTaskConfig();
};

}  // namespace features::tasks

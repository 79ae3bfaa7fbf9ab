/*
 * Each constructor only ties its loader to one table and selects WholeAtCreation; lookups come
 * from the TableLoader base.
 */
#include "features/tasks/collect_configs.h"

#include "config/db_configs.pb.h"

namespace features::tasks {

CollectConfig::CollectConfig() : TableLoader(config::ConfigFile::collect_config, config::TableRead::WholeAtCreation) {}

CollectTaskConfig::CollectTaskConfig()
    : TableLoader(config::ConfigFile::collect_task_config, config::TableRead::WholeAtCreation) {}

}  // namespace features::tasks

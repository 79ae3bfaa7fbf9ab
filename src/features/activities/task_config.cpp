#include "features/activities/task_config.h"

#include <string>

#include "config/db_configs.pb.h"
#include "engine/log.h"

namespace features::activities {

std::shared_ptr<const db_configs::task_config> TaskConfig::getTaskConfigData(int taskId) {
    auto row = getRecord(taskId);
    if (!row && taskId > 0) {
        // The table's own wording, kept as the data team searches for it.
        engine::Log::warning("can not find this resId : " + std::to_string(taskId) +
                             ", please check up hero_res_config.txt!!!");
    }
    return row;
}

}  // namespace features::activities

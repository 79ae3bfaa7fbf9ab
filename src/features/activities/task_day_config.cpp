/*
 * Converts table rows into per-day task lists and keeps the results in mConfigs, which the lookups
 * go through. Single days are converted when first asked for; getTaskDayNum converts the whole
 * table in one go. The list getters build on getTaskDayData, so an unknown day turns into null, an
 * empty vector or a count of 0.
 */
#include "features/activities/task_day_config.h"

#include "config/db_configs.pb.h"
#include "engine/log.h"

namespace features::activities {

TaskDayConfig::TaskDayConfig() : TableLoader(config::ConfigFile::task_day_config) {}

TaskDayConfig::TaskDayData TaskDayConfig::convert(const db_configs::task_day_config& row) {
    TaskDayData data;
    data.dayId = row.dayid();
    auto fill = [](DayInfo& info, const std::string& title, const auto& ids) {
        info.titleName = title;
        info.taskIds.assign(ids.begin(), ids.end());
    };
    fill(data.dayInfo[0], row.tasktitle1(), row.taskids1());
    fill(data.dayInfo[1], row.tasktitle2(), row.taskids2());
    fill(data.dayInfo[2], row.tasktitle3(), row.taskids3());
    fill(data.dayInfo[3], row.tasktitle4(), row.taskids4());
    return data;
}

const TaskDayConfig::TaskDayData* TaskDayConfig::getTaskDayData(int dayId) {
    if (auto it = mConfigs.find(dayId); it != mConfigs.end()) return &it->second;
    std::shared_ptr<const db_configs::task_day_config> row = getRecord(dayId);
    if (!row) return nullptr;
    // Map entries keep their address as others are added, so a returned pointer outlives later
    // lookups.
    return &mConfigs.insert_or_assign(dayId, convert(*row)).first->second;
}

int TaskDayConfig::getTaskDayNum() {
    if (!readAll) {
        const auto& rows = getAllRecords();
        // An empty table leaves readAll false, so the next call tries again; until then the count
        // is of the days cached so far.
        if (!rows.empty()) {
            engine::Log::info("read task_day_config");
            // Equal sizes are taken to mean that single lookups have already converted each row.
            // With 7 rows and 2 days cached, all 7 are converted and the 2 are overwritten in
            // place.
            if (mConfigs.size() != rows.size())
                for (const auto& row : rows) mConfigs.insert_or_assign(row->dayid(), convert(*row));
            readAll = true;
        }
    }
    return static_cast<int>(mConfigs.size());
}

const std::vector<int>* TaskDayConfig::getDayTaskIds(int dayId, int taskType) {
    const DayInfo* info = getDayTaskTypeInfo(dayId, taskType);
    return info ? &info->taskIds : nullptr;
}

std::vector<int> TaskDayConfig::getDayTaskIds(int dayId) {
    std::vector<int> all;
    if (const TaskDayData* day = getTaskDayData(dayId))
        for (const DayInfo& info : day->dayInfo) all.insert(all.end(), info.taskIds.begin(), info.taskIds.end());
    return all;
}

int TaskDayConfig::getDayTaskTypeNum(int dayId) {
    int count = 0;
    if (const TaskDayData* day = getTaskDayData(dayId))
        for (const DayInfo& info : day->dayInfo) count += !info.taskIds.empty();
    return count;
}

const TaskDayConfig::DayInfo* TaskDayConfig::getDayTaskTypeInfo(int dayId, int taskType) {
    // The range check guards the array index: 4 gives null without a table lookup.
    if (taskType < 0 || taskType >= kListCount) return nullptr;
    const TaskDayData* day = getTaskDayData(dayId);
    return day ? &day->dayInfo[static_cast<std::size_t>(taskType)] : nullptr;
}

}  // namespace features::activities

// The loader of the task_day_config table: each day's four task lists with their tab titles,
// converted once and kept for the process.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::activities {

class TaskDayConfig : public config::TableLoader<db_configs::task_day_config> {
public:
    static constexpr int kListCount = 4;
    struct DayInfo {
        std::string titleName;
        std::vector<int> taskIds;
    };
    struct TaskDayData {
        int dayId = 0;
        // Task list n of the day is dayInfo[n].
        std::array<DayInfo, kListCount> dayInfo;
    };

    TaskDayConfig();

    static TaskDayData convert(const db_configs::task_day_config& row);
    // The day's lists, or null for a day the table lacks.
    const TaskDayData* getTaskDayData(int dayId);
    // The number of days; reads the whole table at the first call that finds it.
    int getTaskDayNum();
    // List `taskType` (0 to 3) of the day, or null.
    const std::vector<int>* getDayTaskIds(int dayId, int taskType);
    // All four lists of the day, in list order.
    std::vector<int> getDayTaskIds(int dayId);
    // The number of non-empty lists of the day.
    int getDayTaskTypeNum(int dayId);
    const DayInfo* getDayTaskTypeInfo(int dayId, int taskType);

private:
    std::map<int, TaskDayData> mConfigs;
    bool readAll = false;
};

}  // namespace features::activities

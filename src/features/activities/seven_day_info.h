// The seven-day event as the server last described it: the login day within the event, the time
// left and the event's bounds, and its tasks (daily-charge and guide tasks) by id. The role base
// and the task notices set it; logout drops it.
#pragma once

#include <map>
#include <vector>

#include "core/singleton.h"
#include "protocol/module_task.pb.h"

namespace features {

class SevenDayInfo : public core::Singleton<SevenDayInfo> {
public:
    int CurDay = 0;
    int leftTime = 0;  // a leftTime of 0 closes the event on the client
    int beginTime = 0;
    int endTime = 0;

    // Empties the tasks and stores every record of the list that passes Check.
    void InitDataList(const std::vector<module_task::PBTaskInfo>& taskList);
    // Stores a record that passes Check under its id, replacing an earlier one.
    void RefreshData(const module_task::PBTaskInfo& info);
    // The event's task types: daily charge (6) and guide (7).
    static bool Check(const module_task::PBTaskInfo& info);
    // The record, or null.
    const module_task::PBTaskInfo* getTaskInfoById(int taskId) const;
    // Tasks are held and time is left.
    bool IsOpen() const { return !mTasks.empty() && leftTime > 0; }
    // A held task is complete and waits to be claimed.
    bool isDot() const;

private:
    friend class core::Singleton<SevenDayInfo>;
    SevenDayInfo() = default;
    std::map<int, module_task::PBTaskInfo> mTasks;
};

// The role base sets the seven-day values, and logout drops them.
void installSevenDayInfo();

}  // namespace features

// The seven-day event as the server last described it: the login day within the event, the time
// left and the event's bounds, and its tasks (daily-charge and guide tasks) by id. The role base
// and the task notices set it; logout drops it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "features/activities/task_day_config.h"
#include "features/activities/ui_icon_change_data.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"

namespace features::activities {

// One task tab of a day; `list` is the day's task list the tab shows.
struct UITabItem {
    int index = 0;
    std::string title;
    int list = 0;
    bool dot = false;
};

// One task row.
struct UIMatrixListItemData {
    enum class Status { CanTake = 0, Goto = 1, BeTaked = 2, NotTake = 3 };
    int index = 0;
    int useData = 0;  // the task id
    Status status = Status::NotTake;
    std::string titleName;
    std::string itemNotify;
    std::vector<module_props::PBPropsInfo> itemList;
    std::string buttonName;  // when set, both buttons show it
};

// The tables the seven-day views read: the day lists and the task rows (the shipped loaders
// unless a test gives its own).
struct SevenDayTables {
    std::function<const TaskDayConfig::TaskDayData*(int dayId)> day;
    std::function<int()> dayCount;
    std::function<std::shared_ptr<const db_configs::task_config>(int taskId)> task;
    static SevenDayTables shipped();
};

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

    // ---- the popup's views (days from 1, tabs and lists from 0) ----
    SevenDayTables tables = SevenDayTables::shipped();
    int getMaxDayNum() const;
    // The day strip: days after CurDay are disabled and show NotFinished.
    std::vector<UIIconChangeData> getTaskDayData() const;
    // Dot at the first complete task; Finished when every task of the day has a claimed record.
    UIIconChangeData::Status getDayStatus(int dayId) const;
    // One tab for each non-empty list of the day, in list order, each naming its list.
    std::vector<UITabItem> getTabData(int dayId) const;
    // The tab to open on: the first whose list has a complete task, else the last; -1 without tabs.
    int getActiveTabIndex(int dayId) const;
    bool isDayTypeDot(int dayId, int list) const;
    // The rows of a list of the day: tasks with a record and a table row, sorted.
    std::vector<UIMatrixListItemData> GetListItemData(int list, int dayId) const;
    static bool compareUIMatrixListItemData(const UIMatrixListItemData& a, const UIMatrixListItemData& b);
    UIMatrixListItemData::Status GetStatus(int type, int status, int dayId) const;
    bool isTimeOver() const { return leftTime < 1; }

private:
    friend class core::Singleton<SevenDayInfo>;
    SevenDayInfo() = default;
    std::map<int, module_task::PBTaskInfo> mTasks;
};

// The role base sets the seven-day values, and logout drops them.
void installSevenDayInfo();

}  // namespace features::activities

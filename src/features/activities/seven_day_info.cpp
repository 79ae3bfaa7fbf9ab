/*
 * Holds the role's seven-day tasks by id and joins them with the day and task tables to build the
 * days, tabs and rows a screen shows. InitDataList and RefreshData feed the task map; the queries
 * keep no results and compute them afresh from the map on each call. The tables are reached
 * through replaceable functions, and an unset function counts as an empty table.
 * installSevenDayInfo lets the role's base information set the day and times, and ties the
 * instance's life to the session.
 */
#include "features/activities/seven_day_info.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/activities/task_config.h"

namespace features::activities {

// Each function asks ProtoManager when called, not when built, so this can run before the tables
// are available; a missing table yields null or 0.
SevenDayTables SevenDayTables::shipped() {
    SevenDayTables t;
    t.day = [](int dayId) -> const TaskDayConfig::TaskDayData* {
        auto table = config::ProtoManager::Instance().getProto<TaskDayConfig>();
        return table ? table->getTaskDayData(dayId) : nullptr;
    };
    t.dayCount = [] {
        auto table = config::ProtoManager::Instance().getProto<TaskDayConfig>();
        return table ? table->getTaskDayNum() : 0;
    };
    t.task = [](int taskId) -> std::shared_ptr<const db_configs::task_config> {
        auto table = config::ProtoManager::Instance().getProto<TaskConfig>();
        return table ? table->getTaskConfigData(taskId) : nullptr;
    };
    return t;
}

int SevenDayInfo::getMaxDayNum() const { return tables.dayCount ? tables.dayCount() : 0; }

std::vector<UIIconChangeData> SevenDayInfo::getTaskDayData() const {
    std::vector<UIIconChangeData> days;
    const int count = getMaxDayNum();
    for (int n = 1; n <= count; ++n) {
        UIIconChangeData d;
        // Day ids start at 1 but indexes at 0: day 3 has index 2. With CurDay 3, days 1 to 3 are
        // enabled, and later days report NotFinished without their tasks being examined.
        d.index = n - 1;
        d.name = core::LanguageUtil::Get("SevenDay_Day", {core::LanguageUtil::getChineseNumber(n)});
        d.enable = n <= CurDay;
        d.status = d.enable ? getDayStatus(n) : UIIconChangeData::Status::NotFinished;
        days.push_back(std::move(d));
    }
    return days;
}

// One task waiting to be claimed decides the day as Dot at once. Finished needs every listed id to
// be ended: with five ids, four ended and one unknown to the map, 4 differs from 5 and the day is
// NotFinished. The test for ended > 0 keeps a day without tasks from counting as Finished.
UIIconChangeData::Status SevenDayInfo::getDayStatus(int dayId) const {
    const TaskDayConfig::TaskDayData* day = tables.day ? tables.day(dayId) : nullptr;
    if (!day) return UIIconChangeData::Status::NotFinished;
    std::size_t ids = 0, ended = 0;
    for (const TaskDayConfig::DayInfo& list : day->dayInfo) {
        for (int id : list.taskIds) {
            ++ids;
            const module_task::PBTaskInfo* info = getTaskInfoById(id);
            if (!info) continue;
            if (info->task_statu() == module_task::TASK_COMPLATE) return UIIconChangeData::Status::Dot;
            if (info->task_statu() == module_task::TASK_END) ++ended;
        }
    }
    return ended > 0 && ended == ids ? UIIconChangeData::Status::Finished : UIIconChangeData::Status::NotFinished;
}

std::vector<UITabItem> SevenDayInfo::getTabData(int dayId) const {
    std::vector<UITabItem> tabs;
    const TaskDayConfig::TaskDayData* day = tables.day ? tables.day(dayId) : nullptr;
    if (!day) return tabs;
    // Every non-empty list gets a tab, so a list after an empty one is still reachable.
    for (int list = 0; list < TaskDayConfig::kListCount; ++list) {
        const TaskDayConfig::DayInfo& info = day->dayInfo[static_cast<std::size_t>(list)];
        if (info.taskIds.empty()) continue;
        UITabItem tab;
        // index is the tab's place on screen and list its place in the day's data. They part when
        // a list is skipped: if list 0 is empty, list 1 becomes tab 0. GetListItemData needs list,
        // not index.
        tab.index = static_cast<int>(tabs.size());
        tab.title = info.titleName;
        tab.list = list;
        tab.dot = isDayTypeDot(dayId, list);
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

// Picks the first tab with something to claim, else the last tab. A day without tabs gives -1,
// which callers must handle before indexing.
int SevenDayInfo::getActiveTabIndex(int dayId) const {
    const std::vector<UITabItem> tabs = getTabData(dayId);
    for (const UITabItem& tab : tabs)
        if (tab.dot) return tab.index;
    return static_cast<int>(tabs.size()) - 1;
}

bool SevenDayInfo::isDayTypeDot(int dayId, int list) const {
    const TaskDayConfig::TaskDayData* day = tables.day ? tables.day(dayId) : nullptr;
    if (!day || list < 0 || list >= TaskDayConfig::kListCount) return false;
    for (int id : day->dayInfo[static_cast<std::size_t>(list)].taskIds) {
        const module_task::PBTaskInfo* info = getTaskInfoById(id);
        if (info && info->task_statu() == module_task::TASK_COMPLATE) return true;
    }
    return false;
}

// Only the task's status matters; list and day are ignored. The end of the event turns an
// unfinished task from Goto to NotTake, while a completed one can still be taken.
UIMatrixListItemData::Status SevenDayInfo::GetStatus(int, int status, int) const {
    using S = UIMatrixListItemData::Status;
    switch (status) {
        case module_task::TASK_ING:
            return isTimeOver() ? S::NotTake : S::Goto;
        case module_task::TASK_COMPLATE:
            return S::CanTake;
        case module_task::TASK_END:
            return S::BeTaked;
        default:
            return S::NotTake;
    }
}

// Orders by the numeric value of the Status enumerators, so reordering that enum reorders the
// rows. The task id breaks ties, which keeps the order repeatable although std::sort is not
// stable.
bool SevenDayInfo::compareUIMatrixListItemData(const UIMatrixListItemData& a, const UIMatrixListItemData& b) {
    if (a.status != b.status) return a.status < b.status;
    return a.useData < b.useData;
}

std::vector<UIMatrixListItemData> SevenDayInfo::GetListItemData(int list, int dayId) const {
    std::vector<UIMatrixListItemData> rows;
    const TaskDayConfig::TaskDayData* day = tables.day ? tables.day(dayId) : nullptr;
    if (!day || list < 0 || list >= TaskDayConfig::kListCount) return rows;
    const std::vector<int>& ids = day->dayInfo[static_cast<std::size_t>(list)].taskIds;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const module_task::PBTaskInfo* info = getTaskInfoById(ids[i]);
        std::shared_ptr<const db_configs::task_config> row = tables.task ? tables.task(ids[i]) : nullptr;
        // A row needs both the server's progress and the table's text; a task lacking either is
        // left out.
        if (!info || !row) continue;
        UIMatrixListItemData d;
        d.index = static_cast<int>(i);
        d.useData = ids[i];
        d.itemList.assign(info->reward().props_list().begin(), info->reward().props_list().end());
        d.status = GetStatus(list, info->task_statu(), dayId);
        d.titleName = row->desc();
        d.itemNotify = core::LanguageUtil::formatComposite(
            "{0}/{1}", {std::to_string(info->cur_value()), std::to_string(info->need_value())});
        rows.push_back(std::move(d));
    }
    std::sort(rows.begin(), rows.end(), &compareUIMatrixListItemData);
    // Until here index was the place in the day's id list, with gaps for skipped tasks; it now
    // becomes the row's place after sorting.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].index = static_cast<int>(i);
    return rows;
}

// Replaces the whole set, so tasks absent from the new list are forgotten. RefreshData alone adds
// or overwrites a single task.
void SevenDayInfo::InitDataList(const std::vector<module_task::PBTaskInfo>& taskList) {
    mTasks.clear();
    for (const module_task::PBTaskInfo& info : taskList) RefreshData(info);
}

void SevenDayInfo::RefreshData(const module_task::PBTaskInfo& info) {
    if (!Check(info)) return;
    mTasks.insert_or_assign(info.task_id(), info);
}

// Both ways of filling the map pass through this filter, so tasks of other types can be handed in
// and are simply ignored.
bool SevenDayInfo::Check(const module_task::PBTaskInfo& info) {
    return info.task_type() == module_task::DAILY_CHARGE_TASK ||
           info.task_type() == module_task::GUIDE_TASK;
}

// The pointer leads into mTasks and must not be kept across InitDataList, which clears the map.
const module_task::PBTaskInfo* SevenDayInfo::getTaskInfoById(int taskId) const {
    auto it = mTasks.find(taskId);
    return it == mTasks.end() ? nullptr : &it->second;
}

// Scans every held task without regard to its day, unlike getTaskDayData, which looks only at days
// already open.
bool SevenDayInfo::isDot() const {
    for (const auto& [id, task] : mTasks)
        if (task.task_statu() == module_task::TASK_COMPLATE) return true;
    return false;
}

void installSevenDayInfo() {
    app::roleBaseServices().setSevenDay = [](int loginDay, int remain, int begin, int end) {
        // Fetches the instance on each call instead of capturing it, because the logout hook below
        // destroys it between sessions.
        SevenDayInfo& info = SevenDayInfo::Instance();
        info.CurDay = loginDay;
        info.leftTime = remain;
        info.beginTime = begin;
        info.endTime = end;
    };
    app::addLogoutHook("SevenDayInfo", app::LogoutStage::Caches,
                       [] { SevenDayInfo::clearInstance(); });
}

}  // namespace features::activities

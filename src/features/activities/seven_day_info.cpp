#include "features/activities/seven_day_info.h"

#include "app/app_state.h"
#include "app/session_handlers.h"

namespace features {

void SevenDayInfo::InitDataList(const std::vector<module_task::PBTaskInfo>& taskList) {
    mTasks.clear();
    for (const module_task::PBTaskInfo& info : taskList) RefreshData(info);
}

void SevenDayInfo::RefreshData(const module_task::PBTaskInfo& info) {
    if (!Check(info)) return;
    mTasks.insert_or_assign(info.task_id(), info);
}

bool SevenDayInfo::Check(const module_task::PBTaskInfo& info) {
    return info.task_type() == module_task::DAILY_CHARGE_TASK ||
           info.task_type() == module_task::GUIDE_TASK;
}

const module_task::PBTaskInfo* SevenDayInfo::getTaskInfoById(int taskId) const {
    auto it = mTasks.find(taskId);
    return it == mTasks.end() ? nullptr : &it->second;
}

bool SevenDayInfo::isDot() const {
    for (const auto& [id, task] : mTasks)
        if (task.task_statu() == module_task::TASK_COMPLATE) return true;
    return false;
}

void installSevenDayInfo() {
    app::roleBaseServices().setSevenDay = [](int loginDay, int remain, int begin, int end) {
        SevenDayInfo& info = SevenDayInfo::Instance();
        info.CurDay = loginDay;
        info.leftTime = remain;
        info.beginTime = begin;
        info.endTime = end;
    };
    app::addLogoutHook("SevenDayInfo", app::LogoutStage::Caches,
                       [] { SevenDayInfo::clearInstance(); });
}

}  // namespace features

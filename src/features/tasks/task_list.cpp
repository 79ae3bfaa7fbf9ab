#include "features/tasks/task_list.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "engine/log.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/activities/active_data.h"
#include "features/activities/seven_day_info.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"

namespace features {

void CachedTaskData::RefreshRoleTaskList(const module_task::PBRoleTaskList* tasks) {
    if (tasks && tasks->is_cover() > 0) {
        InitTaskList(*tasks);
        return;
    }
    if (!tasks || tasks->task_info_size() == 0) return;
    for (const module_task::PBTaskInfo& info : tasks->task_info()) ModifyTaskInfo(info);
    ActiveData& actives = ActiveData::Instance();
    const ActiveData::LevelTasks levelTasks = levelAwardTasks();
    const bool anyOpen = std::any_of(levelTasks.begin(), levelTasks.end(), [](const auto& task) {
        return task.task_statu() != module_task::TASK_END;
    });
    if (anyOpen) {
        actives.setLevelTaskInfo(levelTasks);
    } else {
        actives.clearLevelTaskInfo();
    }
    ActiveData::levelRefresh();
}

std::vector<module_task::PBTaskInfo> CachedTaskData::levelAwardTasks() const {
    std::vector<module_task::PBTaskInfo> tasks;
    for (int id : m_levelAwards) {
        auto it = m_tasks.find(id);
        if (it != m_tasks.end()) tasks.push_back(it->second);
    }
    return tasks;
}

const module_task::PBTaskInfo* CachedTaskData::GetTaskInfo(int taskId) const {
    auto it = m_tasks.find(taskId);
    if (it != m_tasks.end()) return &it->second;
    engine::Log::warning("Can not find the task id : " + std::to_string(taskId));
    return nullptr;
}

bool CachedTaskData::hasCompleteRoleTask() const {
    const bool vipOpen = app::PlayerData::Instance().isVipOpen;
    for (int id : m_roleTasks) {
        if (id == DIALY_VIP_TASK_ID && !vipOpen) continue;
        auto it = m_tasks.find(id);
        if (it != m_tasks.end() && it->second.task_statu() == module_task::TASK_COMPLATE)
            return true;
    }
    return false;
}

void CachedTaskData::ClearAll() {
    m_tasks.clear();
    m_roleTasks.clear();
    m_levelAwards.clear();
    m_archiveTasks.clear();
    m_sevenDayTasks.clear();
}

void CachedTaskData::InitTaskList(const module_task::PBRoleTaskList& tasks) {
    ClearAll();
    app::PlayerData::Instance().hasDailyTask = 0;
    for (const module_task::PBTaskInfo& info : tasks.task_info()) {
        auto [it, added] = m_tasks.emplace(info.task_id(), info);
        if (!added) {
            it->second.set_task_statu(info.task_statu());
            continue;
        }
        file(info, true);
    }
    ActiveData& actives = ActiveData::Instance();
    if (m_levelAwards.empty()) {
        actives.clearLevelTaskInfo();
    } else {
        actives.InitLevelTaskActive(levelAwardTasks());
    }
    ActiveData::levelRefresh();
}

void CachedTaskData::ModifyTaskInfo(const module_task::PBTaskInfo& info) {
    auto [it, added] = m_tasks.emplace(info.task_id(), info);
    if (!added) {
        it->second.set_task_statu(info.task_statu());
        it->second.set_cur_value(info.cur_value());
        return;
    }
    file(info, false);
}

void CachedTaskData::file(const module_task::PBTaskInfo& info, bool rebuild) {
    const int id = info.task_id();
    switch (info.task_type()) {
        case module_task::DAILY_TASK:
            if (rebuild) ++app::PlayerData::Instance().hasDailyTask;
            m_roleTasks.push_back(id);
            break;
        case module_task::COMMON_TASK:
            m_roleTasks.push_back(id);
            break;
        case module_task::ACTIEVEMENT_1_TASK:
            engine::Log::warning("Ignore current task type : ACTIEVEMENT_1_TASK");
            break;
        case module_task::ACTIEVEMENT_2_TASK:
            if (!rebuild || info.task_statu() != module_task::TASK_END) m_levelAwards.push_back(id);
            break;
        case module_task::TUJIAN_ARCHIVE_TASK:
            m_archiveTasks.push_back(id);
            break;
        case module_task::DAILY_CHARGE_TASK:
        case module_task::GUIDE_TASK:
            m_sevenDayTasks.push_back(id);
            break;
        default:
            break;  // kept in the dictionary only
    }
}

namespace {


// A task notice: the seven-day values (every notice writes all four), the tasks merged or
// rebuilt, the salary record, then the refreshes of the task list, the month card, the task
// badge and the archive cards.
void onTaskInfoNotify(protocol::MessageId,
                      std::shared_ptr<module_task::PBMsgTaskInfoNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    SevenDayInfo& seven = SevenDayInfo::Instance();
    seven.CurDay = notice->login_day();
    seven.leftTime = notice->seven_remain_time();
    seven.beginTime = notice->seven_begin_time();
    seven.endTime = notice->seven_end_time();
    CachedTaskData& cache = CachedTaskData::Instance();
    if (notice->has_task_list()) cache.RefreshRoleTaskList(&notice->task_list());
    if (notice->has_government_salary()) {
        const int level = notice->government_salary().government_class().lvl();
        if (cache.governmentClassSalary && cache.governmentClassSalary->government_class().lvl() != level)
            cache.governmentUp = true;
        cache.governmentClassSalary = notice->government_salary();
    }
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::TASK_LIST_REFRESH);
    if (notice->has_month_card()) bus.SendMsg(core::MsgID::MONTH_CARD_REFRESH);
    bus.SendMsg(core::MsgID::TASK_ICON_REFRESH);
    bus.SendMsg(core::MsgID::COLLECT_CARD_REFRESH);
}

}  // namespace

void installTaskList() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_task::PBMsgTaskInfoNotify>(module_task::ID_TASK_INFO_NOTIFY,
                                                           &onTaskInfoNotify);
    });
    app::roleBaseServices().refreshTaskList = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        // The login's list is always a full picture of the role's tasks.
        module_task::PBRoleTaskList tasks = res.task_list();
        tasks.set_is_cover(1);
        CachedTaskData& cache = CachedTaskData::Instance();
        cache.RefreshRoleTaskList(&tasks);
        if (res.has_government_salary()) cache.governmentClassSalary = res.government_salary();
    };
    app::addLogoutHook("CachedTaskData", app::LogoutStage::Caches,
                       [] { CachedTaskData::clearInstance(); });
}

}  // namespace features

/*
 * Keeps the session's task records and feeds them from the login reply and the task messages. The
 * records lie in m_tasks by id, while the role, level award, archive and seven-day lists hold ids
 * only, so a changed record shows through each list. A full picture goes through InitTaskList and
 * a partial one through ModifyTaskInfo; both give new ids to file(), and the results are passed on
 * to ActiveData and SevenDayInfo. The handlers change the cache first and send the refresh
 * messages afterwards, since listeners read the cache when told.
 */
#include "features/tasks/task_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "engine/log.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/subscription.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "features/activities/active_data.h"
#include "features/activities/seven_day_info.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "features/items/item_navigation.h"
#include "features/tasks/task_popup.h"
#include "ui/framework/panel_manager.h"

namespace features::tasks {

void CachedTaskData::RefreshRoleTaskList(const module_task::PBRoleTaskList* tasks) {
    // The cover flag is tested before the size, so a covering list with no tasks still empties the
    // cache, while an empty list without the flag changes nothing.
    if (tasks && tasks->is_cover() > 0) {
        InitTaskList(*tasks);
        return;
    }
    if (!tasks || tasks->task_info_size() == 0) return;
    // A merge: tasks the list does not name keep their records.
    for (const module_task::PBTaskInfo& info : tasks->task_info()) ModifyTaskInfo(info);
    activities::ActiveData& actives = activities::ActiveData::Instance();
    const activities::ActiveData::LevelTasks levelTasks = levelAwardTasks();
    // One level task that has not ended is enough to keep the award page. With two at TASK_END and
    // one at TASK_ING the page stays; once the third ends too, it is cleared.
    const bool anyOpen = std::any_of(levelTasks.begin(), levelTasks.end(), [](const auto& task) {
        return task.task_statu() != module_task::TASK_END;
    });
    if (!anyOpen) {
        actives.clearLevelTaskInfo();
    } else if (actives.getLevelTaskInfo() == nullptr) {
        // Every level award was claimed earlier and the cell went: a new open level task brings
        // the page back at once, not only at the next full rebuild.
        actives.InitLevelTaskActive(levelTasks);
    } else {
        actives.setLevelTaskInfo(levelTasks);
    }
    activities::ActiveData::levelRefresh();
}

// Returns copies in the order of m_levelAwards, so the caller may keep them after the cache is
// rebuilt. An id without a record is skipped.
std::vector<module_task::PBTaskInfo> CachedTaskData::levelAwardTasks() const {
    std::vector<module_task::PBTaskInfo> tasks;
    for (int id : m_levelAwards) {
        auto it = m_tasks.find(id);
        if (it != m_tasks.end()) tasks.push_back(it->second);
    }
    return tasks;
}

// The pointer leads into m_tasks and is dead after ClearAll, so it must not be kept across a task
// notice, which may rebuild the cache. An unknown id is logged here; findTask makes the same
// lookup silently.
const module_task::PBTaskInfo* CachedTaskData::GetTaskInfo(int taskId) const {
    auto it = m_tasks.find(taskId);
    if (it != m_tasks.end()) return &it->second;
    engine::Log::warning("Can not find the task id : " + std::to_string(taskId));
    return nullptr;
}

// For callers to whom a miss is normal, such as onTaskCompleteRes, which then looks in the
// seven-day store.
const module_task::PBTaskInfo* CachedTaskData::findTask(int taskId) const {
    auto it = m_tasks.find(taskId);
    return it == m_tasks.end() ? nullptr : &it->second;
}

// The levels are compared before the new record overwrites the old one; the other way round they
// would always match. Going from level 4 to 5 sets governmentUp, and a following record that still
// says 5 sets it back to false.
void CachedTaskData::storeSalary(const module_government::PBGovernmentClassSalary& salary) {
    // The first record the session sees is no rank-up: there is nothing to compare it with.
    governmentUp = governmentClassSalary.has_value() && governmentClassSalary->has_government_class() &&
                   governmentClassSalary->government_class().lvl() != salary.government_class().lvl();
    governmentClassSalary = salary;
}

bool CachedTaskData::hasCompleteRoleTask() const {
    const bool vipOpen = app::PlayerData::Instance().isVipOpen;
    for (int id : m_roleTasks) {
        // While VIP is not open this task is passed over, so it cannot light the badge even when
        // its record is complete.
        if (id == DIALY_VIP_TASK_ID && !vipOpen) continue;
        auto it = m_tasks.find(id);
        if (it != m_tasks.end() && it->second.task_statu() == module_task::TASK_COMPLATE)
            return true;
    }
    return false;
}

// Ends the daily tasks still in progress, in the cache alone: nothing is sent to the server and no
// refresh message goes out, so the caller uses the returned count to learn whether anything
// changed. Tasks at TASK_COMPLATE are left as they are, which keeps their award open to claim.
int CachedTaskData::finishDailyTasksLocally() {
    int changed = 0;
    for (int id : m_roleTasks) {
        auto it = m_tasks.find(id);
        if (it == m_tasks.end()) continue;
        module_task::PBTaskInfo& task = it->second;
        if (task.task_type() == module_task::DAILY_TASK && task.task_statu() == module_task::TASK_ING) {
            task.set_task_statu(module_task::TASK_END);
            ++changed;
        }
    }
    return changed;
}

// The records and the id lists have to go together: InitTaskList reads the seven-day ids with
// at(), which throws for an id without a record. The salary record and the active-point boxes are
// not part of the task list and stay.
void CachedTaskData::ClearAll() {
    m_tasks.clear();
    m_roleTasks.clear();
    m_levelAwards.clear();
    m_archiveTasks.clear();
    m_sevenDayTasks.clear();
}

void CachedTaskData::InitTaskList(const module_task::PBRoleTaskList& tasks) {
    ClearAll();
    // file() counts the daily tasks up again during the rebuild, so the count has to start from 0
    // or it would grow with each full list.
    app::PlayerData::Instance().hasDailyTask = 0;
    for (const module_task::PBTaskInfo& info : tasks.task_info()) {
        auto [it, added] = m_tasks.emplace(info.task_id(), info);
        // An id that comes twice only passes on its later status. It is not filed again, so it
        // stands once in its list and a daily task is counted once.
        if (!added) {
            it->second.set_task_statu(info.task_statu());
            continue;
        }
        file(info, true);
    }
    activities::ActiveData& actives = activities::ActiveData::Instance();
    // During a rebuild file() leaves out level awards that have ended, so an empty list here means
    // that none was filed as open, and no check of each status is needed as in the merge.
    if (m_levelAwards.empty()) {
        actives.clearLevelTaskInfo();
    } else {
        actives.InitLevelTaskActive(levelAwardTasks());
    }
    activities::ActiveData::levelRefresh();
    std::vector<module_task::PBTaskInfo> sevenDay;
    // Each of these ids was filed right after its record went into m_tasks, so at() finds it.
    for (int id : m_sevenDayTasks) sevenDay.push_back(m_tasks.at(id));
    // Called for an empty list as well, so that the seven-day store is told when the new picture
    // holds none of its tasks.
    activities::SevenDayInfo::Instance().InitDataList(sevenDay);
}

// For a known task only the status and the progress are taken over; the other fields, the reward
// among them, keep the values of the first record. A new task is stored whole and filed.
void CachedTaskData::ModifyTaskInfo(const module_task::PBTaskInfo& info) {
    auto [it, added] = m_tasks.emplace(info.task_id(), info);
    if (!added) {
        it->second.set_task_statu(info.task_statu());
        it->second.set_cur_value(info.cur_value());
        // The seven-day store holds its own copy of the record: it follows the change.
        activities::SevenDayInfo::Instance().RefreshData(it->second);
        return;
    }
    file(info, false);
}

// Puts a new id into the list of its task type. Call it once for each id, after the record is
// stored, because the lists are not checked for duplicates here. The rebuild flag separates the
// full picture from a single new task in three places: the daily count, the ended level awards and
// the seven-day store.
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
            // A rebuild drops level awards that were claimed before. In a merge even an ended one
            // is filed, which is why RefreshRoleTaskList looks at each status and not at the size
            // of the list.
            if (!rebuild || info.task_statu() != module_task::TASK_END) m_levelAwards.push_back(id);
            break;
        case module_task::TUJIAN_ARCHIVE_TASK:
            m_archiveTasks.push_back(id);
            break;
        case module_task::DAILY_CHARGE_TASK:
        case module_task::GUIDE_TASK:
            m_sevenDayTasks.push_back(id);
            // In a rebuild InitTaskList hands over all seven-day tasks together at its end, so
            // only a merge passes on the single record.
            if (!rebuild) activities::SevenDayInfo::Instance().RefreshData(info);
            break;
        default:
            break;  // kept in the dictionary only
    }
}

namespace {


// A task notice: the seven-day values it carries (a value the notice leaves out keeps the
// cached one; a present time left of 0 closes the event), the tasks merged or rebuilt, the
// salary record, then the refreshes of the task list, the month card, the task badge and the
// archive cards.
void onTaskInfoNotify(protocol::MessageId,
                      std::shared_ptr<module_task::PBMsgTaskInfoNotify> notice) {
    if (!net::NetGameReceive::DataNullChecker(notice)) return;
    activities::SevenDayInfo& seven = activities::SevenDayInfo::Instance();
    // The event's values are written before the tasks are merged, so the seven-day store already
    // has the new login day when the records reach it.
    if (notice->has_login_day()) seven.CurDay = notice->login_day();
    if (notice->has_seven_remain_time()) seven.leftTime = notice->seven_remain_time();
    if (notice->has_seven_begin_time()) seven.beginTime = notice->seven_begin_time();
    if (notice->has_seven_end_time()) seven.endTime = notice->seven_end_time();
    CachedTaskData& cache = CachedTaskData::Instance();
    if (notice->has_task_list()) cache.RefreshRoleTaskList(&notice->task_list());
    if (notice->has_government_salary()) cache.storeSalary(notice->government_salary());
    core::MsgManager& bus = core::MsgManager::Instance();
    // Sent even when the notice carries no task list, since the seven-day values alone can change
    // what the pages show.
    bus.SendMsg(core::MsgID::TASK_LIST_REFRESH);
    if (notice->has_month_card()) bus.SendMsg(core::MsgID::MONTH_CARD_REFRESH);
    bus.SendMsg(core::MsgID::TASK_ICON_REFRESH);
    bus.SendMsg(core::MsgID::COLLECT_CARD_REFRESH);
}

void showGain(const module_drop::PBDropList& drops) {
    auto bundle = core::Bundle::create();
    // The popup gets its own copy: the drops passed in may belong to a cached record, which a
    // later task notice can rebuild while the popup is open.
    bundle->setValue("props", std::make_shared<module_drop::PBDropList>(drops));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
}

// 4098: a task claimed. The reply carries no award: the cached record's is shown. The task's
// status changes only with the next task notice.
// The task whose claim is on its way (0: none).
int32_t& claimInFlight() {
    // Set by CompleteTaskReq and cleared by the reply or by a server error. It holds a single id,
    // so a newer claim replaces an older one.
    static int32_t taskId = 0;
    return taskId;
}

engine::Subscriptions& claimListening() {
    // Static, so the subscription outlives installTaskList, which makes it.
    static engine::Subscriptions subs;
    return subs;
}

// A claim refused as claimed already (its first answer was lost, or another device took it):
// the server holds the task as taken, so its cached record is marked so and its row stops
// offering the claim.
void onClaimRefused(int32_t, const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("error")) return;
    // The id is taken and cleared before the error is looked at. Whatever the error was, the claim
    // is over, and a later error from some other request cannot be charged to this task.
    const int32_t taskId = std::exchange(claimInFlight(), 0);
    const auto error = bundle->getValue<std::shared_ptr<const module_core::PBMsgCommonErrorCode>>("error");
    if (taskId == 0 || !error || error->err_code() != err_code::ERR_TASK_ISCOMPLATED) return;
    CachedTaskData& cache = CachedTaskData::Instance();
    const module_task::PBTaskInfo* task = cache.findTask(taskId);
    if (!task) return;
    // The change goes in as a list of one record without the cover flag, so it is merged, and the
    // level award page and the seven-day copy follow it as with a server notice. The whole record
    // is copied first because the merge also writes the progress: a bare id and status would set
    // the progress to 0.
    module_task::PBRoleTaskList taken;
    module_task::PBTaskInfo* record = taken.add_task_info();
    *record = *task;
    record->set_task_statu(module_task::TASK_END);
    cache.RefreshRoleTaskList(&taken);
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::TASK_LIST_REFRESH);
    bus.SendMsg(core::MsgID::TASK_ICON_REFRESH);
}

void onTaskCompleteRes(protocol::MessageId, std::shared_ptr<module_task::PBMsgCompleteTaskRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    claimInFlight() = 0;
    CachedTaskData& cache = CachedTaskData::Instance();
    const module_task::PBTaskInfo* task = cache.findTask(res->task_id());
    // A task missing from the cache may still be in the seven-day store, which holds its own
    // records.
    if (!task) task = activities::SevenDayInfo::Instance().getTaskInfoById(res->task_id());
    if (task && task->reward().props_list_size() > 0) showGain(task->reward());
    core::MsgManager& bus = core::MsgManager::Instance();
    // Runs only when the points differ: with 40 cached and 60 in the reply the boxes are redrawn,
    // with 60 in both no message is sent.
    if (cache.taskActiveAwardInfo &&
        cache.taskActiveAwardInfo->task_active_num() != static_cast<uint32_t>(res->active_num())) {
        // The change is made on a copy that then replaces the cached object, so whoever still
        // holds the old pointer sees no change halfway through.
        auto info = std::make_shared<module_task::PBMsgTaskActiveAwardInfoRes>(*cache.taskActiveAwardInfo);
        info->set_task_active_num(static_cast<uint32_t>(res->active_num()));
        cache.taskActiveAwardInfo = std::move(info);
        bus.SendMsg(core::MsgID::TASK_ACTIVE_AWARD_REFRESH);
    }
    // The claim buttons' guard opens on this.
    bus.SendMsg(core::MsgID::TASK_COMPLETE);
}

// 4103: the active-point boxes, replacing the cached ones whole.
void onTaskActiveAwardInfoRes(protocol::MessageId,
                              std::shared_ptr<module_task::PBMsgTaskActiveAwardInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CachedTaskData::Instance().taskActiveAwardInfo = res;
    core::MsgManager::Instance().SendMsg(core::MsgID::TASK_ACTIVE_AWARD_REFRESH);
}

// 4101: a box claimed: the first box of that threshold is marked taken, then its award shows.
void onTaskObtainActiveAwardRes(protocol::MessageId,
                                std::shared_ptr<module_task::PBMsgObtainActiveAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    CachedTaskData& cache = CachedTaskData::Instance();
    // With no boxes cached there is nothing to mark, and the handler stops before the refresh and
    // the award popup.
    if (!cache.taskActiveAwardInfo || cache.taskActiveAwardInfo->awards_size() == 0) {
        engine::Log::error("Cached PBMsgTaskActiveAwardInfoRes data is error.");
        return;
    }
    // Changed on a copy and swapped in, as in onTaskCompleteRes.
    auto info = std::make_shared<module_task::PBMsgTaskActiveAwardInfoRes>(*cache.taskActiveAwardInfo);
    for (module_task::PBTaskActiveAward& box : *info->mutable_awards()) {
        if (box.active_num() != res->active_num()) continue;
        box.set_has_obtained(true);
        break;
    }
    cache.taskActiveAwardInfo = std::move(info);
    core::MsgManager::Instance().SendMsg(core::MsgID::TASK_ACTIVE_AWARD_REFRESH);
    showGain(res->drop_list());
}

}  // namespace

void installTaskList() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_task::PBMsgTaskInfoNotify>(module_task::ID_TASK_INFO_NOTIFY,
                                                           &onTaskInfoNotify);
        manager.Register<module_task::PBMsgCompleteTaskRes>(module_task::ID_TASK_COMPLETE_RES,
                                                            &onTaskCompleteRes);
        manager.Register<module_task::PBMsgTaskActiveAwardInfoRes>(
            module_task::ID_TASK_ACTIVE_AWARD_INFO_RES, &onTaskActiveAwardInfoRes);
        manager.Register<module_task::PBMsgObtainActiveAwardRes>(
            module_task::ID_TASK_ACTIVE_OBTAIN_AWARD_RES, &onTaskObtainActiveAwardRes);
    });
    // The old subscription is dropped first, so that a repeated install leaves one listener and a
    // refusal is handled once.
    claimListening().reset();
    claimListening() += core::MsgManager::Instance().subscribe(core::MsgID::ON_SERVER_ERROR, &onClaimRefused,
                                                               nullptr, "task claim refusal");
    app::roleBaseServices().refreshTaskList = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        // The login's list is always a full picture of the role's tasks.
        module_task::PBRoleTaskList tasks = res.task_list();
        // The flag sends the list through InitTaskList, so nothing cached before the login remains
        // among the tasks. It is set on a copy because the reply is const.
        tasks.set_is_cover(1);
        CachedTaskData& cache = CachedTaskData::Instance();
        cache.RefreshRoleTaskList(&tasks);
        // Assigned directly and not through storeSalary, so the login leaves governmentUp alone;
        // its record is what the next notice is compared with.
        if (res.has_government_salary()) cache.governmentClassSalary = res.government_salary();
    };
    // The item screens' and the home's way to the task popup, on the tab asked for.
    items::ItemEntries::set(items::entry::TaskList, [](core::BundlePtr bundle) {
        TaskPopup::ShowPanel(std::move(bundle));
    });
    // Drops the cached tasks at logout, so they do not carry over to the next login.
    app::addLogoutHook("CachedTaskData", app::LogoutStage::Caches,
                       [] { CachedTaskData::clearInstance(); });
}

namespace task_request {

bool CompleteTaskReq(int32_t taskId) {
    module_task::PBMsgCompleteTaskReq message;
    message.set_task_id(taskId);
    // Noted before sending, because onClaimRefused takes only a code from the error and has no
    // other way to know which task was meant.
    claimInFlight() = taskId;
    return net::NetManager::Instance().SendPbNetMessage(module_task::ID_TASK_COMPLETE_REQ, message);
}

bool GetGovernmentClassSalary() {
    return net::NetManager::Instance().SendPbNetMessage(module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_REQ,
                                                        module_government::PBMsgGetGovermentClassSalary());
}

// The same request as any other claim, so a refusal is traced to its task here too.
bool onApplyCollectAward(int32_t taskId) {
    return CompleteTaskReq(taskId);
}

bool TaskActiveAwardInfoReq() {
    return net::NetManager::Instance().SendPbNetMessage(module_task::ID_TASK_ACTIVE_AWARD_INFO_REQ,
                                                        module_task::PBMsgTaskActiveAwardInfoReq{});
}

// activeNum is the box's threshold, not its position; the reply's handler finds the box by the
// same number.
bool TaskObtainActiveAwardReq(uint32_t activeNum) {
    module_task::PBMsgObtainActiveAwardReq message;
    message.set_active_num(activeNum);
    return net::NetManager::Instance().SendPbNetMessage(module_task::ID_TASK_ACTIVE_OBTAIN_AWARD_REQ,
                                                        message);
}

}  // namespace task_request

}  // namespace features::tasks

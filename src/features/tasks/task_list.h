// The task cache: every task record the server sent, by id, filed into the role tasks (daily and
// main), the level awards, the archive tasks and the seven-day tasks. The role base rebuilds it
// at login; later task notices merge into it; logout drops it. Each refresh hands the level
// awards to the activity registry's level-award cell and posts its activity refresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "protocol/module_government.pb.h"
#include "protocol/module_task.pb.h"

namespace features::tasks {

class CachedTaskData : public core::Singleton<CachedTaskData> {
public:
    // With is_cover above 0 the whole cache is rebuilt; otherwise each record is merged.
    void RefreshRoleTaskList(const module_task::PBRoleTaskList* tasks);
    // The task record, or null (logged as a warning).
    const module_task::PBTaskInfo* GetTaskInfo(int taskId) const;
    // The task record, or null without a log.
    const module_task::PBTaskInfo* findTask(int taskId) const;
    // Stores a salary record; the rank-up flag is set when a cached record of another rank
    // level was replaced (the first record is no rank-up).
    void storeSalary(const module_government::PBGovernmentClassSalary& salary);
    // Empties the dictionary and the four lists; the two stored replies stay.
    void ClearAll();

    const std::vector<int>& roleTasks() const { return m_roleTasks; }
    const std::vector<int>& levelAwards() const { return m_levelAwards; }
    const std::vector<int>& archiveTasks() const { return m_archiveTasks; }
    const std::vector<int>& sevenDayTasks() const { return m_sevenDayTasks; }
    // The level-award records, in the order of the level-award list.
    std::vector<module_task::PBTaskInfo> levelAwardTasks() const;
    std::size_t size() const { return m_tasks.size(); }
    // Whether a role task (daily or main) is complete and waits to be claimed; the daily VIP
    // task counts only while the VIP feature is open.
    bool hasCompleteRoleTask() const;
    // Marks every daily role task still running as finished in this copy only (the server
    // knows nothing of it); the number changed.
    int finishDailyTasksLocally();

    static constexpr int DIALY_VIP_TASK_ID = 9998;

    std::shared_ptr<const module_task::PBMsgTaskActiveAwardInfoRes> taskActiveAwardInfo;
    std::optional<module_government::PBGovernmentClassSalary> governmentClassSalary;
    // Set when a task notice brings a salary record of another rank level than the cached one;
    // the official rank's rank-up check clears it.
    bool governmentUp = false;

private:
    friend class core::Singleton<CachedTaskData>;
    CachedTaskData() = default;
    void InitTaskList(const module_task::PBRoleTaskList& tasks);
    void ModifyTaskInfo(const module_task::PBTaskInfo& info);
    // Files a new record by its type; `rebuild` counts daily tasks and leaves finished level
    // awards out, as a full rebuild does.
    void file(const module_task::PBTaskInfo& info, bool rebuild);

    std::map<int, module_task::PBTaskInfo> m_tasks;
    std::vector<int> m_roleTasks;
    std::vector<int> m_levelAwards;
    std::vector<int> m_archiveTasks;
    std::vector<int> m_sevenDayTasks;
};

// The task requests; the replies' handlers update the cache. The claims await their answers as
// every request that gains the player something does (the network manager names the answer).
namespace task_request {
// 4097: claims a finished task.
bool CompleteTaskReq(int32_t taskId);
// 4097 for an archive-collection award.
bool onApplyCollectAward(int32_t taskId);
// 4102: the active-point boxes.
bool TaskActiveAwardInfoReq();
// 4100: claims the box of that threshold.
bool TaskObtainActiveAwardReq(uint32_t activeNum);
// 13827: collects the official rank's salary that is due.
bool GetGovernmentClassSalary();
}  // namespace task_request

// The role base rebuilds the task cache and stores the official-rank salary; task notices merge
// into it and refresh the task list and the task badge; logout drops it.
void installTaskList();

}  // namespace features::tasks

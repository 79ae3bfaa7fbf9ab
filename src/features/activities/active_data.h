// The activity registry: the activities the server lists for the player (open state, red-point
// count, times and parameters), as the activity list notices last sent them. It computes each
// activity's open status against server time and the player's level, arms one refresh timer
// per activity at its start or end, runs the per-type operations when an activity is added or
// withdrawn, and announces every change with ACTIVE_DATA_REFRESH ("RefreshIds"). The dots, the
// HUD, the home icons and the activity screens read it. Screens keep activity ids, never cells:
// a cell may go at any list or at the daily full refresh.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_task.pb.h"

namespace features::activities {

// The activity ids. The type name of an id is its enumerator's name exactly as spelled here
// (typos included: the module-unlock table and the timers are keyed by it).
enum EM_ACTIVE_TYPE : int {
    ACTIVE_INVALID = 0,
    ACTIVE_BATTLE_NEI_WU_FU = 3,
    ACTIVE_BATTLE_YU_SHAN_FANG = 4,
    ACTIVE_SIGNIN_AWARD = 8,
    ACTIVE_LOGIN_AWARD = 9,
    ACTIVE_EMPEROR_KITCHEN = 11,
    ACTIVE_INVITE_CODE = 12,
    ACTIVE_ARENA = 23,
    ACTIVE_FIND_EMPEROR = 24,
    ACTIVE_COMMON_CARD_FREE_TIME = 25,
    ACTIVE_DIAMOND_CARD_FREE_TIME = 26,
    ACTIVE_LEVEL_AWARD = 27,
    ACTIVE_PALACE = 28,
    ACTIVE_LUCKY_CAT = 29,
    ACTIVE_QING_LIANG_TAI = 31,
    ACTIVE_TIAO_ZHAN_ORVEL = 32,
    ACTIVE_BATTLE_JING_HONG_WU = 33,
    ACTIVE_MONTH_CARD = 36,
    ACTIVE_GUILD_BOSS_FIGHT = 52,
    ACTIVE_GUILD_MATCH = 53,
    ACTIVE_WORLD_BOSS = 54,
    ACTIVE_ARTS_EXAM = 56,
    ACTIVE_ALL_REFRESH_TIME = 57,
    ACTIVE_TOWER = 59,
    ACTIVE_SHOW_SWITCH = 61,
    ACITVE_MULTI_PVE = 62,
    ACITVE_GLOBAL_GUILD_MATCH = 64,
    ACTIVE_GLOBAL_SINGLE_ARENA = 70,
    ACTIVE_END = 80,
};

// The type name of an activity id: the enumerator's name, or the id's decimal digits for an id
// the enumeration does not name.
std::string activeTypeName(int activeId);

class ActiveData : public core::Singleton<ActiveData> {
public:
    static constexpr int ACTIVE_LUCKY_CAT = features::activities::ACTIVE_LUCKY_CAT;
    static constexpr int ACTIVE_LEVEL_AWARD = features::activities::ACTIVE_LEVEL_AWARD;
    static constexpr int64_t MSToS = 1000;
    using LevelTasks = std::vector<module_task::PBTaskInfo>;
    using ActiveOperation = std::function<void(int type, const module_core::PBActiveOpen&)>;
    using FCallBack = std::function<void()>;

    struct ActiveCell {
        enum class UnLockStatus { OPEN = 0, LEVEL = 1, NotUntilTime = 2, OverTime = 3, NONE = 4 };

        int ActiveId = 0;
        // The server's latest record; a cell a feature made only to hold module data has none
        // (and then reads as a default record).
        module_core::PBActiveOpen ActiveOpenData;
        bool hasOpenData = false;
        // What the activity's own feature keeps here (the level tasks for cell 27); it stays
        // when the server record is replaced.
        std::any ModuleData;

        // The module level first (a type the unlock table lacks opens at 100), then the time
        // window against server time in whole seconds; `open` takes no part.
        UnLockStatus getActiveOpen() const;
        // The record's red-point count while the status is OPEN, else 0.
        int getRedPoint() const;
        template <typename T>
        const T* getModuleData() const {
            return std::any_cast<T>(&ModuleData);
        }
    };
    using UnLockStatus = ActiveCell::UnLockStatus;

    // None when the server never sent the activity.
    const ActiveCell* getActive(int activeId) const;
    UnLockStatus CheckActiveOpen(int activeId) const;
    int getActiveRedPoint(int activeId) const;
    // Whether the bundle of an ACTIVE_DATA_REFRESH lists the id.
    static bool RefreshIdsContains(const core::BundlePtr& bundle, int activeId);
    // Copies of the cells (safe while cells are removed), in id order.
    std::vector<ActiveCell> GetAllActive() const;
    // The ids of the cells the award table lists.
    std::vector<int> getAllAward() const;
    // The cells of the activities the activity-battle table lists, in the table's order, the
    // lucky cat left out.
    std::vector<const ActiveCell*> getAllActiveBattle() const;
    // Removes the cell without any withdrawal step, timer change or message.
    void RemoveActive(int activeId);
    // Stores module data, adding a cell without a server record when there is none.
    template <typename T>
    void setActiveModuleData(int activeId, T data) {
        ActiveCell& cell = mActives[activeId];
        cell.ActiveId = activeId;
        cell.ModuleData = std::move(data);
    }

    // Applies a server list: every record is listed in "RefreshIds" (withdrawals and duplicates
    // too; the invite code is skipped entirely under store review); `open` -1 removes the cell
    // and runs the withdrawal steps, any other value stores the record (keeping the module
    // data) and runs the activation steps; then ACTIVE_DATA_REFRESH is posted, also for [].
    void RefreshData(const module_core::PBMsgActiveListNotify& list);
    // The login list: the server's cells of an earlier list go first (the level-award cell,
    // built from the task cache, stays), then the list is applied.
    void setLoginList(const module_core::PBMsgActiveListNotify& list);
    void updateList(const module_core::PBMsgActiveListNotify& list) { RefreshData(list); }

    // Named refresh timers: at an absolute server time or after a delay, each fired the refresh
    // delay later; the callback runs, then the activity's refresh request goes out. A time
    // below 1 cancels the timer of that name.
    void RegisterRefreshActiveDataTimerByEndTime(const std::string& timerName, int64_t time,
                                                 int activeId, FCallBack callback = {});
    void RegisterRefreshActiveDataTimerByDelay(const std::string& timerName, int64_t time,
                                               int activeId, FCallBack callback = {});
    // "Active_RefreshDelay" in milliseconds, read once (not a number: 0).
    int64_t RefreshDelay();

    // The level-award cell, built here from the task cache's level tasks (the server never
    // lists it). Init makes or replaces it, open, with a red point per complete task; set only
    // updates an existing cell's red point and tasks; clear removes it.
    void InitLevelTaskActive(const LevelTasks& levelAwards);
    void setLevelTaskInfo(const LevelTasks& levelAwards);
    void clearLevelTaskInfo();
    // The level-award cell's tasks, or null without that cell.
    const LevelTasks* getLevelTaskInfo() const;
    static int getLevelTaskRed(const LevelTasks* levelAwards);
    // Posts the activity refresh for the level-award cell alone.
    static void levelRefresh();
    // Posts ACTIVE_DATA_REFRESH with the ids.
    static void postRefresh(std::vector<int> ids);

private:
    friend class core::Singleton<ActiveData>;
    ActiveData() = default;
    void activeOperation(const module_core::PBActiveOpen& open);
    void unActiveOperation(const module_core::PBActiveOpen& open);
    void activeDefaultOperation(const module_core::PBActiveOpen& open);

    std::map<int, ActiveCell> mActives;
    std::map<int, ActiveOperation> mRegisterOperationDic;
    std::map<int, ActiveOperation> mUnregisterOperationDic;
    bool mInit = false;
    int64_t refreshDelay = -1;
};

// Request 1069: the server's current record of one activity (0: every activity).
namespace active_request {
bool RefreshActive(int32_t activeId);
}  // namespace active_request

}  // namespace features::activities

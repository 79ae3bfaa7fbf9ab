// The activity registry: the activities the server lists for the player (open state, red-point
// count, times and parameters), as the activity list notices last sent them. The dots, the HUD
// and the home icons read it.
#pragma once

#include <map>
#include <vector>

#include "core/singleton.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_task.pb.h"

namespace features {

class ActiveData : public core::Singleton<ActiveData> {
public:
    static constexpr int ACTIVE_LUCKY_CAT = 29;
    static constexpr int ACTIVE_LEVEL_AWARD = 27;
    using LevelTasks = std::vector<module_task::PBTaskInfo>;

    struct ActiveCell {
        int ActiveId = 0;
        module_core::PBActiveOpen ActiveOpenData;
        // The level-award cell's module data: the level tasks it was last given.
        LevelTasks levelTasks;
        // The red-point count while the activity is open, else 0.
        int getRedPoint() const;
    };

    // None when the server never sent the activity.
    const ActiveCell* getActive(int activeId) const;
    int getActiveRedPoint(int activeId) const;
    // The cells of the activities the activity-battle table lists, in the table's order, the
    // lucky cat left out.
    std::vector<const ActiveCell*> getAllActiveBattle() const;

    // The login list replaces the registry; a later notice replaces the activities it lists.
    void setLoginList(const module_core::PBMsgActiveListNotify& list);
    void updateList(const module_core::PBMsgActiveListNotify& list);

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

private:
    friend class core::Singleton<ActiveData>;
    ActiveData() = default;

    std::map<int, ActiveCell> mActives;
};

}  // namespace features

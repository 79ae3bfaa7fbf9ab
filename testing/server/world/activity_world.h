// The activity world: at every login the activity list (an open activity battle, the online
// gift, the daily refresh time) and the task notice with the account's tasks and the seven-day
// event; the task claim (a finished task only, once: the reply, then the notice of the task
// claimed, with its active points added), the active-point boxes and their claim (a box of a
// listed threshold, reached and not yet taken). Claims the state does not allow are refused
// with the task error codes. The inner-office battles (activity 3): entering one of its listed
// battles while attempts are left answers with the battle's report; its pass (only of the battle
// entered) takes one attempt, answers with the drops and lists the activity again with the
// attempts left. Anything else is refused with the activity-battle error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

struct ActivityTask {
    std::int32_t id = 0;
    std::int32_t type = 1;  // eTaskType
    std::int32_t cur = 0;
    std::int32_t need = 1;
    std::int32_t status = 0;  // eTaskStatu
    std::int32_t activePoints = 25;
    std::int32_t rewardItem = 0;  // an item id; 0: silver
    std::int32_t rewardNum = 100;
};

struct ActivityWorldSettings {
    std::vector<ActivityTask> tasks = {
        {1, 1, 1, 1, 1, 0, 0, 500},      // main, finished
        {3, 1, 0, 1, 0, 0, 0, 300},      // main, running (the arena)
        {2, 2, 0, 1, 0, 25, 0, 100},     // daily, running
        {4, 2, 3, 3, 1, 30, 40001, 2},   // daily, finished
        {5, 2, 0, 1, 0, 10, 0, 100},     // daily, running (the tower)
        {6, 2, 0, 1, 0, 10, 0, 100},     // daily, running (the hunt)
    };
    std::uint32_t activePoints = 20;
    std::vector<std::uint32_t> boxes = {25, 50, 75, 100};
    std::int32_t boxItem = 40001;
    std::int32_t sevenDayLeft = 6 * 86400;
    // The inner office's battles (as the client's list table names them) and its attempts.
    std::vector<std::int32_t> battles = {10101, 10102, 10201};
    std::int32_t attempts = 2;
    std::int32_t battleDropItem = 40001;
};

class ActivityWorld : public WorldModule {
public:
    explicit ActivityWorld(GameWorld& world, ActivityWorldSettings settings = {});
    std::string name() const override { return "activities"; }
    // The account's claimed tasks and boxes, in order.
    std::vector<std::int32_t> claimedTasks(const std::string& account) const;
    // Lists one more activity as open at every later login (the cross-server arena's 70, say).
    void openActivity(std::int32_t id);
    std::vector<std::uint32_t> claimedBoxes(const std::string& account) const;
    // The activity battles the account passed, in order.
    std::vector<std::int32_t> passedBattles(const std::string& account) const;

private:
    struct Progress {
        std::map<std::int32_t, ActivityTask> tasks;
        std::uint32_t points = 0;
        std::set<std::uint32_t> taken;
        std::vector<std::int32_t> claimedTasks;
        std::vector<std::uint32_t> claimedBoxes;
        std::int32_t attempts = 0;
        std::int32_t entered = 0;  // the battle under way, 0 for none
        std::vector<std::int32_t> passed;
    };
    Progress& progress(const std::string& account);
    std::vector<std::string> loginNotices(const PlayerState& player);
    Reply onComplete(Session&, const ClientFrame&);
    Reply onBoxes(Session&, const ClientFrame&);
    Reply onObtain(Session&, const ClientFrame&);
    Reply onBattleEnter(Session&, const ClientFrame&);
    Reply onBattlePass(Session&, const ClientFrame&);

    GameWorld& m_world;
    ActivityWorldSettings m_settings;
    std::vector<std::int32_t> m_opened;
    mutable std::mutex m_mutex;
    std::map<std::string, Progress> m_progress;
};

}  // namespace testserver

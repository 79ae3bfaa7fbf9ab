// The activity world: at every login the activity list (an open activity battle, the online
// gift, the daily refresh time) and the task notice with the account's tasks (main and daily, the
// seven-day event's, the level awards finished up to the role's level) and the seven-day event's
// day and times; the task claim (a finished task only, once: the reply, then the notice of the
// task claimed, with its active points added; a task that pays glamour pays it, with the rank
// it raises in the notice), the active-point boxes and their claim (a box of a
// listed threshold, reached and not yet taken). Claims the state does not allow are refused
// with the task error codes. The inner-office battles (activity 3): entering one of its listed
// battles while attempts are left answers with the battle's report; its pass (only of the battle
// entered) takes one attempt, answers with the drops and lists the activity again with the
// attempts left. The cool platform (31) and the challenge (32) each have one battle and attempts
// of their own: entering it answers with the report under the activity's type; its pass carries
// the rounds survived (31, at most the report's round limit) or the damage dealt (32, at most the
// enemies' life in the report), echoed back with the drops, and takes one attempt. Anything else
// (another battle, no attempts, a pass of a battle not entered, a result of the other kind or out
// of range) is refused with the activity-battle error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "protocol/module_active_battle.pb.h"
#include "protocol/module_task.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

struct ActivityTask {
    std::int32_t id = 0;
    std::int32_t type = 1;  // eTaskType
    std::int32_t cur = 0;
    std::int32_t need = 1;
    std::int32_t status = 0;  // eTaskStatu
    std::int32_t activePoints = 25;
    std::int32_t rewardItem = 0;  // an item id; 0: the numerical value below
    std::int32_t rewardNum = 100;
    std::int32_t rewardNumerical = 2;  // eNumericalType of a reward without an item (silver)
};

struct ActivityWorldSettings {
    std::vector<ActivityTask> tasks = {
        {1, 1, 1, 1, 1, 0, 0, 500},      // main, finished
        {3, 1, 0, 1, 0, 0, 0, 300},      // main, running (the arena)
        {2, 2, 0, 1, 0, 25, 0, 100},     // daily, running
        {4, 2, 3, 3, 1, 30, 40001, 2},   // daily, finished
        {5, 2, 0, 1, 0, 10, 0, 100},     // daily, running (the tower)
        {6, 2, 0, 1, 0, 10, 0, 100},     // daily, running (the hunt)
        {7, 1, 0, 1, 0, 0, 0, 200},      // main, running (the face change)
        {8, 1, 0, 1, 0, 0, 0, 200},      // main, running (the inner office's battles)
        {9, 1, 1, 1, 1, 0, 0, 100, 22},  // main, finished: glamour enough for the second rank
        // The seven-day event (guide tasks 7, the charge task 6), as the day table lists them.
        {2101, 7, 1, 1, 2, 0, 0, 300},   // day 1, claimed
        {2102, 7, 0, 3, 0, 0, 0, 300},   // day 1, running (a stage reached)
        {2103, 7, 0, 1, 0, 0, 0, 300},   // day 1, running (the smithy: only closes)
        {2201, 7, 1, 1, 1, 0, 40001, 3}, // day 2, finished
        {2202, 7, 0, 1, 0, 0, 0, 500},   // day 2, running (a stage not reached)
        {2203, 7, 0, 1, 0, 0, 0, 500},   // day 2, running (the tokens)
        {2204, 6, 0, 60, 0, 0, 0, 800},  // day 2, running (the charge page)
        {2205, 7, 0, 1, 0, 0, 0, 500},   // day 2, running (the jewels)
        // The level awards: the level is the need; finished once the role reaches it (the sandbox's
        // accounts are at 40). Eight open, so the page shows seven and the eighth after a claim.
        {3001, 4, 0, 45, 0, 0, 0, 4500},
        {3002, 4, 0, 5, 0, 0, 0, 1000},
        {3003, 4, 0, 80, 0, 0, 0, 8000},
        {3004, 4, 0, 40, 0, 0, 40001, 2},
        {3005, 4, 0, 50, 0, 0, 0, 5000},
        {3006, 4, 0, 55, 0, 0, 0, 5500},
        {3007, 4, 0, 70, 0, 0, 0, 7000},
        {3008, 4, 0, 60, 0, 0, 0, 6000},
        {3009, 4, 0, 3, 2, 0, 0, 500},   // claimed
    };
    std::uint32_t activePoints = 20;
    std::vector<std::uint32_t> boxes = {25, 50, 75, 100};
    std::int32_t boxItem = 40001;
    std::int32_t sevenDayLeft = 6 * 86400;
    std::int32_t sevenDayLoginDay = 2;  // the account's day of the seven-day event
    // The inner office's battles (as the client's list table names them) and its attempts.
    std::vector<std::int32_t> battles = {10101, 10102, 10201};
    // What opens each of them, as the client's list table gives it: the role's level (2) or its
    // max power (1) of at least the value.
    struct BattleLock {
        std::int32_t battle, type, value;
    };
    std::vector<BattleLock> battleLocks = {{10101, 2, 1}, {10102, 1, 800}, {10201, 2, 20}};
    std::int32_t attempts = 2;
    std::int32_t battleDropItem = 40001;
    // The cool platform's and the challenge's battles (as the client's cool-platform table names
    // them) and their attempts.
    std::map<std::int32_t, std::int32_t> coolBattles = {{31, 3101}, {32, 3201}};
    std::int32_t coolAttempts = 2;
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
    // Every task claim the world granted that the record keeps, in order, with its account;
    // taskClaimsFrom reads those numbered `first` and on, and keepTaskClaims bounds the record,
    // as GameWorld's refusals.
    struct TaskClaim {
        std::string account;
        std::int32_t taskId = 0;
    };
    std::vector<TaskClaim> taskClaims() const;
    std::vector<TaskClaim> taskClaimsFrom(std::size_t first, std::size_t* from = nullptr) const;
    void keepTaskClaims(std::size_t count);
    // The activity battles the account passed, in order.
    std::vector<std::int32_t> passedBattles(const std::string& account) const;

    // ---- the registry's refresh and the activity battles' list (activity_world_battles.cpp):
    // the world keeps per account the activity records its client was last sent, whichever
    // world sent them; a refresh (1069) answers with the record of the id (0: all of them) as it
    // stands on the world's clock, and the battle list (13057) with the battles of a listed,
    // open battle activity ----
    // The records the account's client holds now, by activity id.
    std::map<std::int32_t, module_core::PBActiveOpen> listedActivities(const std::string& account) const;
    // Moves the world's clock on, so that listed activities start or end.
    void passTime(std::int64_t seconds);

private:
    struct Progress {
        std::map<std::int32_t, ActivityTask> tasks;
        std::uint32_t points = 0;
        std::set<std::uint32_t> taken;
        std::vector<std::int32_t> claimedTasks;
        std::vector<std::uint32_t> claimedBoxes;
        std::int32_t attempts = 0;
        std::int32_t entered = 0;  // the battle under way, 0 for none
        std::int32_t enteredActivity = 3;  // its activity
        std::vector<std::int32_t> passed;
        std::map<std::int32_t, std::int32_t> coolAttempts;  // by activity
        // The handed-out report's bounds on a cool-platform result.
        std::int32_t roundLimit = 0;
        std::int64_t damageLimit = 0;
    };
    Progress& progress(const std::string& account);
    std::vector<std::string> loginNotices(const PlayerState& player);
    // The level awards' progress and status from the role's level (a claimed one stays claimed).
    static void levelTasks(Progress& p, std::int32_t level);
    // Every task notice carries the seven-day event's day and times: a notice without them
    // closes the event on the client.
    void sevenDayFields(module_task::PBMsgTaskInfoNotify& notice) const;
    Reply onComplete(Session&, const ClientFrame&);
    Reply onBoxes(Session&, const ClientFrame&);
    Reply onObtain(Session&, const ClientFrame&);
    Reply onBattleEnter(Session&, const ClientFrame&);
    Reply onBattlePass(Session&, const ClientFrame&);
    // The pass of a cool-platform battle entered; `p.entered` is that battle.
    Reply coolPlatformPass(Progress& p, const module_active_battle::PBMsgActiveBattlePassReq& req);
    // The later activity list with one activity and its attempts left as the red point.
    std::string attemptsFrame(std::int32_t activity, std::int32_t attempts) const;
    // The activity-battle notice (13063) of an activity fought: its battles, its attempts left of
    // the most a day, and its window as attemptsFrame gives it.
    std::string battlesFrame(std::int32_t activity, std::int32_t attempts) const;

    void installBattleAnswers();
    void noteSent(const std::string& account, const std::vector<std::string>& frames, bool login);
    Reply onRefreshActive(Session&, const ClientFrame&);
    Reply onBattleList(Session&, const ClientFrame&);
    std::map<std::string, std::map<std::int32_t, module_core::PBActiveOpen>> m_listed;
    std::int64_t m_clockAhead = 0;

    GameWorld& m_world;
    ActivityWorldSettings m_settings;
    std::vector<std::int32_t> m_opened;
    mutable std::mutex m_mutex;
    std::map<std::string, Progress> m_progress;
    RecordWindow<TaskClaim> m_taskClaims;
};

}  // namespace testserver

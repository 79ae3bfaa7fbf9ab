/*
 * Plays the server's side of tasks, activity-point boxes and activity battles for a GameWorld,
 * keeping one progress record per account. The constructor hooks the login notices and the request
 * handlers into the world; progress() makes an account's record from the settings at its first
 * use. Claiming a finished task adds points, and points open boxes without being spent. A battle
 * takes two requests: entering stores which battle is under way, and the pass must name that
 * battle, which then costs one attempt. The handlers and the reading methods share the records
 * under m_mutex.
 */
#include "testing/server/world/activity_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_battle.pb.h"
#include "testing/server/campaign_world.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/score_world.h"

namespace testserver {

namespace mt = module_task;

namespace {

// Expects a fresh info: the reward is appended, so filling the same message twice would list it
// twice. A rewardItem of 0 marks a numerical reward, whose id is then taken from rewardNumerical;
// any other value is sent as the id of a props reward. The amount comes from rewardNum in both
// cases.
void fillTask(mt::PBTaskInfo& info, const ActivityTask& task) {
    info.set_task_id(task.id);
    info.set_task_type(static_cast<mt::eTaskType>(task.type));
    info.set_cur_value(task.cur);
    info.set_need_value(task.need);
    info.set_task_statu(static_cast<mt::eTaskStatu>(task.status));
    module_props::PBPropsInfo* reward = info.mutable_reward()->add_props_list();
    if (task.rewardItem == 0) {
        reward->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        reward->set_props_info_id(task.rewardNumerical);
    } else {
        reward->set_props_type(module_props::DROP_TYPE_PROPS);
        reward->set_props_info_id(task.rewardItem);
    }
    reward->set_props_num(task.rewardNum);
}

}  // namespace

// The callbacks capture this, so the object must stay alive, at the same address, for as long as
// the world can call them.
ActivityWorld::ActivityWorld(GameWorld& world, ActivityWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    world.addLoginNotices([this](const PlayerState& player) { return loginNotices(player); });
    world.handle(mt::ID_TASK_COMPLETE_REQ, [this](Session& s, const ClientFrame& f) { return onComplete(s, f); });
    world.handle(mt::ID_TASK_ACTIVE_AWARD_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onBoxes(s, f); });
    world.handle(mt::ID_TASK_ACTIVE_OBTAIN_AWARD_REQ, [this](Session& s, const ClientFrame& f) { return onObtain(s, f); });
    world.handle(module_active_battle::ID_C2S_ACTIVEBATTLE_ENTER_REQ,
                 [this](Session& s, const ClientFrame& f) { return onBattleEnter(s, f); });
    world.handle(module_active_battle::ID_C2S_ACTIVEBATTLE_PASS_REQ,
                 [this](Session& s, const ClientFrame& f) { return onBattlePass(s, f); });
    installBattleAnswers();
}

// Call with m_mutex held; the record is created here and changed through the returned reference.
ActivityWorld::Progress& ActivityWorld::progress(const std::string& account) {
    auto [it, added] = m_progress.try_emplace(account);
    if (added) {
        // Each account gets its own copies of the tasks, so a claim by one account leaves the
        // settings and the other accounts as they were. Later calls find the record and skip this,
        // which keeps spent attempts and claims across logins.
        for (const ActivityTask& task : m_settings.tasks) it->second.tasks[task.id] = task;
        it->second.points = m_settings.activePoints;
        it->second.attempts = m_settings.attempts;
        for (const auto& [activity, battle] : m_settings.coolBattles)
            it->second.coolAttempts[activity] = m_settings.coolAttempts;
    }
    return it->second;
}

// Nothing is sent from here: players see the activity in the list built at their next login. The
// id is not checked for duplicates, so opening it twice lists it twice.
void ActivityWorld::openActivity(std::int32_t id) {
    std::lock_guard lock(m_mutex);
    m_opened.push_back(id);
}

// Builds two frames, the activity list and the full task list. An account seen for the first time
// gets its progress record here, so its first list shows the attempts from the settings, and a
// later login shows what is left of them.
std::vector<std::string> ActivityWorld::loginNotices(const PlayerState& player) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(player.account);
    const auto now = static_cast<std::int32_t>(m_world.nowSeconds());
    module_core::PBMsgActiveListNotifyOnLogin login;
    auto add = [&](std::int32_t id, std::int32_t start, std::int32_t end, std::int32_t red,
                   std::vector<std::int32_t> params) {
        module_core::PBActiveOpen* a = login.mutable_active_list()->add_active_list();
        a->set_active_id(id);
        a->set_open(1);
        a->set_start_time(start);
        a->set_end_time(end);
        a->set_red_point(red);
        for (std::int32_t v : params) a->add_param(v);
    };
    add(3, now - 3600, now + 86400, p.attempts, {});  // the inner-office battles and their attempts
    add(57, 0, 0, 0, {now + 36000});                 // the daily refresh at ten
    for (std::int32_t id : m_opened) add(id, now - 3600, now + 86400, 0, {});
    // The cool platform and the challenge, their attempts left as the red point.
    for (const auto& [activity, left] : p.coolAttempts) add(activity, now - 3600, now + 86400, left, {});
    // The challenge modes: the exam, the hunt, the tower (its chapter and stage) and the world
    // boss, under way and escaping in an hour.
    add(30, 0, 0, 0, {});
    add(24, 0, 0, 0, {});
    add(59, 0, 0, 0, {1, 1});
    add(54, now - 600, now + 3600, 0, {now + 3600});
    // The level may have changed since the last login or claim, so the level tasks are brought up
    // to date before they are copied into the notice.
    levelTasks(p, player.level);
    mt::PBMsgTaskInfoNotify tasks;
    // Set for this list, which holds every task of the account; the notice after a claim carries a
    // single task and leaves the field unset.
    tasks.mutable_task_list()->set_is_cover(1);
    for (const auto& [id, task] : p.tasks) fillTask(*tasks.mutable_task_list()->add_task_info(), task);
    sevenDayFields(tasks);
    return {TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN, login),
            TestServer::frame(mt::ID_TASK_INFO_NOTIFY, tasks)};
}

// Derives the state of the level tasks from the player's level; other task types keep the state
// they have. With a need of 30, level 12 gives 12 of 30 and TASK_ING, while level 35 gives 30 of
// 30 and TASK_COMPLATE. A claimed task is skipped, since recomputing it would make it claimable
// again.
void ActivityWorld::levelTasks(Progress& p, std::int32_t level) {
    for (auto& [id, task] : p.tasks) {
        if (task.type != mt::ACTIEVEMENT_2_TASK || task.status == mt::TASK_END) continue;
        task.cur = std::min(level, task.need);
        task.status = level >= task.need ? mt::TASK_COMPLATE : mt::TASK_ING;
    }
}

void ActivityWorld::sevenDayFields(mt::PBMsgTaskInfoNotify& notice) const {
    // The event began an hour before the world's clock started and lasts the time left after
    // that start: its dates stay where they are while the clock moves, and the time left runs
    // down to 0.
    const auto start = static_cast<std::int64_t>(m_world.settings().serverTimeMs / 1000);
    // With a start of 1000000 and 600 seconds left, the event runs from 996400 to 1000600. At
    // 1000250 the remaining time is 350, and from 1000600 on it is 0.
    const std::int64_t end = start + m_settings.sevenDayLeft;
    notice.set_login_day(m_settings.sevenDayLoginDay);
    notice.set_seven_begin_time(static_cast<std::int32_t>(start - 3600));
    notice.set_seven_end_time(static_cast<std::int32_t>(end));
    notice.set_seven_remain_time(static_cast<std::int32_t>(std::max<std::int64_t>(0, end - m_world.nowSeconds())));
}

// Every refusal comes before the first change to the record, so a refused claim costs nothing and
// can be sent again.
Reply ActivityWorld::onComplete(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mt::PBMsgCompleteTaskReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    // A player who reached the needed level after logging in has a finished task that the record
    // does not show yet; without this step the claim would be refused.
    levelTasks(p, session.player.level);
    auto it = p.tasks.find(req->task_id());
    if (it == p.tasks.end()) return Reply::refuse(err_code::ERR_TASK_NOTFOUND, "no such task");
    // Tested before the unfinished case, because TASK_END also differs from TASK_COMPLATE and a
    // second claim would otherwise be refused as not finished.
    if (it->second.status == mt::TASK_END)
        return Reply::refuse(err_code::ERR_TASK_ISCOMPLATED, "the task was claimed");
    if (it->second.status != mt::TASK_COMPLATE)
        return Reply::refuse(err_code::ERR_TASK_UNCOMPLATE, "the task is not finished");
    it->second.status = mt::TASK_END;
    p.points += static_cast<std::uint32_t>(it->second.activePoints);
    // Kept twice: per account here, and in m_taskClaims across all accounts, the one that
    // keepTaskClaims acts on.
    p.claimedTasks.push_back(it->first);
    m_taskClaims.push({session.player.account, it->first});
    mt::PBMsgCompleteTaskRes res;
    res.set_task_id(it->first);
    res.set_active_num(static_cast<std::int32_t>(p.points));
    mt::PBMsgTaskInfoNotify notice;
    // Filled after the status became TASK_END, so the notice shows the task as claimed.
    fillTask(*notice.mutable_task_list()->add_task_info(), it->second);
    sevenDayFields(notice);
    Reply reply{{TestServer::frame(mt::ID_TASK_COMPLETE_RES, res)}};
    // Glamour is paid with the claim; a rank it raises comes with the task notice's salary record.
    if (it->second.rewardItem == 0 && it->second.rewardNumerical == module_props::NUMERICAL_ATTRACTIVE) {
        PlayerState& player = session.player;
        player.gain(module_props::NUMERICAL_ATTRACTIVE, it->second.rewardNum);
        // Has to follow gain(), which may be what raises the rank, and to come before the notice
        // is turned into a frame below, or the salary record would not be in it.
        if (promoteByGlamour(player)) *notice.mutable_government_salary() = salaryRecord(player);
        reply.frames.push_back(GameWorld::numericalNotice(player, {module_props::NUMERICAL_ATTRACTIVE}));
    }
    // Goes last: the reply is the claim's answer, then the numerical notice if glamour was paid,
    // then this notice.
    reply.frames.push_back(TestServer::frame(mt::ID_TASK_INFO_NOTIFY, notice));
    return reply;
}

// Lists every box of the settings, reached or not: has_obtained only tells whether it was taken,
// and the points are sent alongside for comparison.
Reply ActivityWorld::onBoxes(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    mt::PBMsgTaskActiveAwardInfoRes res;
    res.set_task_active_num(p.points);
    for (std::uint32_t at : m_settings.boxes) {
        mt::PBTaskActiveAward* box = res.add_awards();
        box->set_active_num(at);
        box->set_has_obtained(p.taken.contains(at));
        module_props::PBPropsInfo* item = box->mutable_drop_list()->add_props_list();
        item->set_props_type(module_props::DROP_TYPE_PROPS);
        item->set_props_info_id(m_settings.boxItem);
        // One item per 25 points, rounded down: the box at 50 holds 2 and the box at 100 holds 4.
        // onObtain computes the same amount, so change both together or the list will promise
        // something other than what is given.
        item->set_props_num(static_cast<std::int32_t>(at / 25));
    }
    return Reply{{TestServer::frame(mt::ID_TASK_ACTIVE_AWARD_INFO_RES, res)}};
}

// Boxes are named by their point threshold. Points are compared and not deducted, so with 60
// points the boxes at 25 and 50 can both be taken, in either order, each once.
Reply ActivityWorld::onObtain(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mt::PBMsgObtainActiveAwardReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a box body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    const std::uint32_t at = req->active_num();
    // The number comes from the client, so it must match a box of the settings before it is looked
    // up or stored. Otherwise a request for 0 would pass the points test.
    bool listed = false;
    for (std::uint32_t box : m_settings.boxes) listed = listed || box == at;
    if (!listed) return Reply::refuse(err_code::ERR_TASK_ACTIVE_AWARD_NOT_EXISTS, "no such box");
    if (p.taken.contains(at)) return Reply::refuse(err_code::ERR_TASK_ACTIVE_OBTAINED_AGAIN, "taken");
    if (p.points < at) return Reply::refuse(err_code::ERR_TASK_ACTIVE_NOT_ENOUGH, "not enough points");
    p.taken.insert(at);
    p.claimedBoxes.push_back(at);
    mt::PBMsgObtainActiveAwardRes res;
    res.set_active_num(at);
    module_props::PBPropsInfo* item = res.mutable_drop_list()->add_props_list();
    item->set_props_type(module_props::DROP_TYPE_PROPS);
    item->set_props_info_id(m_settings.boxItem);
    item->set_props_num(static_cast<std::int32_t>(at / 25));
    return Reply{{TestServer::frame(mt::ID_TASK_ACTIVE_OBTAIN_AWARD_RES, res)}};
}

// Looks the account up with find() and not through progress(), so that asking about an account
// that has not played creates no record. The result is a copy, which the caller can read while the
// server thread goes on adding claims. claimedBoxes and passedBattles work the same way.
std::vector<std::int32_t> ActivityWorld::claimedTasks(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progress.find(account);
    return it == m_progress.end() ? std::vector<std::int32_t>{} : it->second.claimedTasks;
}

std::vector<ActivityWorld::TaskClaim> ActivityWorld::taskClaims() const {
    std::lock_guard lock(m_mutex);
    return m_taskClaims.all();
}

std::vector<ActivityWorld::TaskClaim> ActivityWorld::taskClaimsFrom(std::size_t first,
                                                                    std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_taskClaims.from(first, from);
}

// Acts on the record shared by all accounts; the per-account lists that claimedTasks returns keep
// every claim.
void ActivityWorld::keepTaskClaims(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_taskClaims.keep(count);
}

std::vector<std::uint32_t> ActivityWorld::claimedBoxes(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progress.find(account);
    return it == m_progress.end() ? std::vector<std::uint32_t>{} : it->second.claimedBoxes;
}

}  // namespace testserver

namespace testserver {

std::vector<std::int32_t> ActivityWorld::passedBattles(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progress.find(account);
    return it == m_progress.end() ? std::vector<std::int32_t>{} : it->second.passed;
}

// Entering spends no attempt, it only requires one; the pass takes it off. A second successful
// enter replaces the first, so one battle per account is under way at a time, and a refused enter
// leaves the earlier one standing.
Reply ActivityWorld::onBattleEnter(Session& session, const ClientFrame& frame) {
    namespace mab = module_active_battle;
    auto req = frame.as<mab::PBMsgActiveBattleEnterReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an activity battle body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    const std::int32_t battle = req->active_battle_id();
    // The cool battles are matched first, each with the attempts of its own activity. A battle
    // found here does not reach the list of plain battles or the level and power locks below.
    for (const auto& [activity, coolBattle] : m_settings.coolBattles) {
        if (coolBattle != battle) continue;
        if (p.coolAttempts[activity] <= 0)
            return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NUM_FULL, "no attempts left");
        p.entered = battle;
        p.enteredActivity = activity;
        mab::PBMsgActiveBattleEnterRes res;
        res.set_active_battle_id(battle);
        res.set_active_type(activity);
        *res.mutable_fight_report() = sampleFightReport(true);
        // The bounds of an honest result of this report.
        p.roundLimit = res.fight_report().fight_loop_max();
        // Reset because the sum below adds to it, and the limit of an earlier enter would
        // otherwise carry over. Two defending heroes with an armycountmax of 300 and 500 give a
        // limit of 800.
        p.damageLimit = 0;
        for (const auto& side : res.fight_report().square().dec())
            for (const auto& hero : side.herolist()) p.damageLimit += hero.heroclient().armycountmax();
        return Reply{{TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES, res)}};
    }
    const auto& battles = m_settings.battles;
    if (std::find(battles.begin(), battles.end(), battle) == battles.end())
        return Reply::refuse(err_code::ERR_ACTIVEBATTLE_ACTIVE_TYPE_NOT_FOUND, "no such activity battle");
    // Every rule naming the battle must hold: type 2 asks for a level, type 1 for power. The value
    // itself is enough, so a rule of level 20 refuses 19 and admits 20. The locks are tested
    // before the attempts, so a locked battle gives its lock as the reason even when no attempts
    // are left.
    for (const auto& rule : m_settings.battleLocks) {
        if (rule.battle != battle) continue;
        if (rule.type == 2 && session.player.level < rule.value)
            return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NEED_LEVEL, "the battle opens at level " + std::to_string(rule.value));
        if (rule.type == 1 && m_world.maxPower(session.player) < rule.value)
            return Reply::refuse(err_code::ERR_ACTIVEBATTLE_POWER_LIMIT, "the battle opens at power " + std::to_string(rule.value));
    }
    if (p.attempts <= 0) return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NUM_FULL, "no attempts left");
    p.entered = battle;
    // 3 stands for the plain battles, and onBattlePass tells the two kinds apart by it, so
    // coolBattles must not use 3 as a key. The round and damage limits are not set here, as a
    // plain pass does not read them.
    p.enteredActivity = 3;
    mab::PBMsgActiveBattleEnterRes res;
    res.set_active_battle_id(p.entered);
    res.set_active_type(3);
    *res.mutable_fight_report() = sampleFightReport(true);
    res.mutable_common_enter_res()->set_npc_num(1);
    return Reply{{TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES, res)}};
}

// Uses the same time window as the login list, an hour back to a day ahead, with the attempts left
// as the red point. The count is handed in by callers that already hold m_mutex.
std::string ActivityWorld::attemptsFrame(std::int32_t activity, std::int32_t attempts) const {
    const auto now = static_cast<std::int32_t>(m_world.nowSeconds());
    module_core::PBMsgActiveListNotify list;
    module_core::PBActiveOpen* open = list.add_active_list();
    open->set_active_id(activity);
    open->set_open(1);
    open->set_start_time(now - 3600);
    open->set_end_time(now + 86400);
    open->set_red_point(attempts);
    return TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list);
}

// Runs with m_mutex held, after onBattlePass has matched the request to the entered battle.
// Activity 31 reports rounds survived, any other reports damage, and the request must carry
// exactly the field of its kind: a missing one or an extra one is refused.
Reply ActivityWorld::coolPlatformPass(Progress& p, const module_active_battle::PBMsgActiveBattlePassReq& req) {
    namespace mab = module_active_battle;
    const std::int32_t activity = p.enteredActivity;
    const bool rounds = activity == 31;
    if (rounds ? !req.has_qing_liang_tai_fight_req() || req.has_tiao_zhan_moge_fight_req()
               : !req.has_tiao_zhan_moge_fight_req() || req.has_qing_liang_tai_fight_req())
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             rounds ? "the cool platform's pass carries the rounds survived"
                                    : "the challenge's pass carries the damage dealt");
    const std::int64_t value = rounds ? req.qing_liang_tai_fight_req().survive_round()
                                      : req.tiao_zhan_moge_fight_req().damage();
    // The limit was stored on entering, from the report sent then, and is itself allowed: with
    // 800, a result of 800 passes and 801 is refused. A refusal leaves the battle entered, so the
    // client can send a corrected pass without entering again.
    const std::int64_t limit = rounds ? p.roundLimit : p.damageLimit;
    if (value < 0 || value > limit)
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "a result of " + std::to_string(value) + " is outside 0 to " + std::to_string(limit));
    p.passed.push_back(p.entered);
    p.entered = 0;
    // Cannot fall below 0: entering requires at least one attempt, and clearing entered above lets
    // each enter be passed only once.
    const std::int32_t left = --p.coolAttempts[activity];
    mab::PBMsgActiveBattlePassRes res;
    res.set_active_battle_id(p.passed.back());
    res.set_active_type(activity);
    if (rounds)
        res.mutable_qing_liang_tai_fight_res()->set_survive_round(static_cast<std::int32_t>(value));
    else
        res.mutable_tiao_zhan_moge_fight_res()->set_damage(value);
    module_props::PBPropsInfo* item = res.mutable_active_battle_drop()->mutable_drop_list()->add_props_list();
    item->set_props_type(module_props::DROP_TYPE_PROPS);
    item->set_props_info_id(m_settings.battleDropItem);
    item->set_props_num(1);
    return Reply{{TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_PASS_RES, res), attemptsFrame(activity, left),
                  battlesFrame(activity, left)}};
}

Reply ActivityWorld::onBattlePass(Session& session, const ClientFrame& frame) {
    namespace mab = module_active_battle;
    auto req = frame.as<mab::PBMsgActiveBattlePassReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a pass body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    // The test for 0 is needed on its own: 0 means no battle is under way, and a request naming
    // battle 0 would otherwise match it and spend an attempt.
    if (p.entered == 0 || req->active_battle_id() != p.entered)
        return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NOT_OPEN, "that battle was not entered");
    if (p.enteredActivity != 3) return coolPlatformPass(p, *req);
    if (req->has_qing_liang_tai_fight_req() || req->has_tiao_zhan_moge_fight_req())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a plain battle carries no result number");
    p.passed.push_back(p.entered);
    // Cleared so that repeating the request is refused and does not take a second attempt. The id
    // was put into passed first, which is where the answer reads it back.
    p.entered = 0;
    p.attempts -= 1;
    mab::PBMsgActiveBattlePassRes res;
    res.set_active_battle_id(p.passed.back());
    res.set_active_type(3);
    module_props::PBPropsInfo* item = res.mutable_active_battle_drop()->mutable_drop_list()->add_props_list();
    item->set_props_type(module_props::DROP_TYPE_PROPS);
    item->set_props_info_id(m_settings.battleDropItem);
    item->set_props_num(1);
    // The count is already lowered when the frames are built, so both frames after the answer
    // carry the attempts left after this battle.
    return Reply{{TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_PASS_RES, res), attemptsFrame(3, p.attempts),
                  battlesFrame(3, p.attempts)}};
}

}  // namespace testserver

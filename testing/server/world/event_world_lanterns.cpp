// The event world's lanterns and consume event.
#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_world.h"

namespace testserver {

namespace ma = module_active;
namespace my = module_active_yy;

namespace {
// Both the price answer and the opening itself use this constant, so the client is shown exactly
// what it will pay.
constexpr std::int32_t kLanternCost = 20;
constexpr std::int32_t kConsumeEvent = 1001;

// What the lanterns, the word tasks and the consume goals give: items of the shipped item table.
constexpr std::int32_t kLanternItem = 21401;  // small experience scrolls
constexpr std::int32_t kWordTaskItem = 21501;  // training pills
constexpr std::int32_t kConsumeGoalItem = 20002;  // sweep tickets

// Even lanterns hold word index / 2 + 1 (1 to 4); odd ones 5 of kLanternItem.
std::int32_t wordOf(size_t index) { return index % 2 == 0 ? static_cast<std::int32_t>(index / 2 + 1) : 0; }

// Appends one entry and leaves earlier ones in place, so a list can be filled by repeated calls.
// The item number goes into both id fields.
void fillItem(module_drop::PBDropList* drop, std::int32_t item, std::int32_t num) {
    module_props::PBPropsInfo* p = drop->add_props_list();
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_id(item);
    p->set_props_info_id(item);
    p->set_props_num(num);
}

struct WordTask {
    std::int32_t id;
    std::vector<std::int32_t> words;
};
// The table is built on the first call and never changes afterwards, so onLanternExchange can look
// up a task without the lock and keep a pointer to it.
const std::vector<WordTask>& wordTasks() {
    static const std::vector<WordTask> tasks = {{1, {1, 2}}, {2, {1, 2, 3, 4, 1}}};
    return tasks;
}

// A closed lantern is sent with only its flag, so its content does not reach the client before it
// is opened. For an opened one, index 2 gives word 2 with its used mark, while index 3 gives five
// scrolls and no used mark.
void fillLantern(ma::PBLantern* l, size_t index, bool opened, bool used) {
    l->set_is_opened(opened);
    if (!opened) return;
    if (std::int32_t w = wordOf(index)) {
        l->set_word_id(w);
        l->set_has_used(used);
    } else {
        fillItem(l->mutable_drop_list(), kLanternItem, 5);
    }
}

struct Goal {
    std::int32_t id, type, cur, need;
};
// Each row is id, type, current and needed value. Progress is constant here: goals 1 (5 of 5) and
// 3 (3 of 3) are reached, goal 2 (120 of 500) is not. The only thing that changes per account is
// the status kept in m_consumes.
constexpr Goal kGoals[] = {{1, 1, 5, 5}, {2, 9, 120, 500}, {3, 8, 3, 3}};
}  // namespace

// The handlers capture this, so the EventWorld must live as long as the GameWorld can still call
// them.
void EventWorld::installLanterns(GameWorld& world) {
    world.handle(ma::ID_C2S_OPEN_LANTERN_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onLanternInfo(s, f); });
    world.handle(ma::ID_C2S_OPEN_LANTERN_CONSUME_REQ, [this](Session& s, const ClientFrame& f) { return onLanternCost(s, f); });
    world.handle(ma::ID_C2S_OPEN_LANTERN_REQ, [this](Session& s, const ClientFrame& f) { return onLanternOpen(s, f); });
    world.handle(ma::ID_C2S_OPEN_LANTERN_EXCHANGE_REQ,
                 [this](Session& s, const ClientFrame& f) { return onLanternExchange(s, f); });
    world.handle(my::ID_C2S_XIAOHAO_ACTIVE_GET_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onConsumeInfo(s, f); });
    world.handle(my::ID_C2S_XIAOHAO_ACTIVE_GET_REWARD_REQ,
                 [this](Session& s, const ClientFrame& f) { return onConsumeClaim(s, f); });
}

Reply EventWorld::onLanternInfo(Session& s, const ClientFrame&) {
    // The lock stays held until the answer is built, because l refers into state shared by all
    // sessions.
    std::lock_guard lock(m_mutex);
    const Lanterns& l = m_lanterns[s.player.account];
    ma::PBMsgLanternInfoRes res;
    for (size_t i = 0; i < l.opened.size(); ++i) fillLantern(res.add_lanterns(), i, l.opened[i], l.used[i]);
    for (const WordTask& t : wordTasks()) {
        ma::PBWordCollectTask* task = res.add_tasks();
        task->set_task_id(t.id);
        for (std::int32_t w : t.words) task->add_word_id(w);
        // The reward grows with the task id: two pills for task 1, four for task 2. The exchange
        // computes it the same way, so a change here belongs there too.
        fillItem(task->mutable_drop_list(), kWordTaskItem, t.id * 2);
    }
    return {{TestServer::frame(ma::ID_S2C_OPEN_LANTERN_INFO_RES, res)}};
}

// Only quotes the price: no gold is taken and no lantern is marked. onLanternOpen repeats these
// checks itself and does not rely on this request having come first.
Reply EventWorld::onLanternCost(Session& s, const ClientFrame& f) {
    ma::PBMsgOpenLanternConsumeReq req;
    std::lock_guard lock(m_mutex);
    const Lanterns& l = m_lanterns[s.player.account];
    // The order matters: the index is read only after a successful parse, and the range is settled
    // before l.opened is indexed below.
    if (!req.ParseFromString(f.body) || req.index() < 0 || static_cast<size_t>(req.index()) >= l.opened.size())
        return Reply::refuse(err_code::ERR_YUAN_XIAO_UNKNOWN_LANTERN, "no such lantern");
    if (l.opened[static_cast<size_t>(req.index())]) return Reply::refuse(err_code::ERR_YUAN_XIAO_LANTERN_OPENED, "already open");
    ma::PBMsgOpenLanternConsumeRes res;
    res.set_index(req.index());
    module_props::PBPropsInfo* cost = res.mutable_consume()->add_props_list();
    cost->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    cost->set_props_info_id(module_props::NUMERICAL_GOLD);
    cost->set_props_num(kLanternCost);
    return {{TestServer::frame(ma::ID_S2C_OPEN_LANTERN_CONSUME_RES, res)}};
}

// Check, payment and mark happen under one lock, so two requests for the same lantern cannot both
// get past the opened test and pay twice.
Reply EventWorld::onLanternOpen(Session& s, const ClientFrame& f) {
    ma::PBMsgOpenLanternReq req;
    std::lock_guard lock(m_mutex);
    Lanterns& l = m_lanterns[s.player.account];
    if (!req.ParseFromString(f.body) || req.index() < 0 || static_cast<size_t>(req.index()) >= l.opened.size())
        return Reply::refuse(err_code::ERR_YUAN_XIAO_UNKNOWN_LANTERN, "no such lantern");
    const auto index = static_cast<size_t>(req.index());
    if (l.opened[index]) return Reply::refuse(err_code::ERR_YUAN_XIAO_LANTERN_OPENED, "already open");
    // Payment comes after all other refusals and before the mark, so a refused request costs
    // nothing and a lantern that was not paid for stays closed.
    if (std::int32_t code = s.player.spend(module_props::NUMERICAL_GOLD, kLanternCost); code != 0)
        return Reply::refuse(code, "not enough gold for the lantern");
    l.opened[index] = true;
    ma::PBMsgOpenLanternRes res;
    res.set_index(req.index());
    // Even lanterns get poem 1 and odd ones poem 2, for example index 4 gives 1 and index 5 gives
    // 2.
    res.set_poetry_id(static_cast<std::int32_t>(index % 2) + 1);
    fillLantern(res.mutable_lantern(), index, true, false);
    // The gold notice goes ahead of the answer, so the client has the new balance when the lantern
    // opens.
    return {{GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_GOLD}),
             TestServer::frame(ma::ID_S2C_OPEN_LANTERN_RES, res)}};
}

// Works in two passes: the first picks a lantern for each word and may refuse, the second marks
// the picked ones as used. With word 1 open but word 2 missing, task 1 is refused and the lantern
// of word 1 stays unused.
Reply EventWorld::onLanternExchange(Session& s, const ClientFrame& f) {
    ma::PBMsgLanternExchangeAwardReq req;
    if (!req.ParseFromString(f.body)) return Reply::refuse(err_code::ERR_YUAN_XIAO_TASK_UNCOMPLETE, "a malformed request");
    const WordTask* task = nullptr;
    for (const WordTask& t : wordTasks())
        if (t.id == req.words_collect_task_id()) task = &t;
    if (!task) return Reply::refuse(err_code::ERR_YUAN_XIAO_TASK_UNCOMPLETE, "no such task");
    std::lock_guard lock(m_mutex);
    Lanterns& l = m_lanterns[s.player.account];
    // Each distinct word needs one opened, unused lantern that holds it.
    std::vector<size_t> spend;
    for (std::int32_t w : task->words) {
        bool found = false;
        for (size_t i = 0; i < l.opened.size() && !found; ++i) {
            if (!l.opened[i] || l.used[i] || wordOf(i) != w) continue;
            found = true;
            // Nothing is marked during the search, so a repeated word finds the same lantern
            // again, and this test keeps it from being listed twice. Task 2 asks for 1, 2, 3, 4, 1
            // and ends with four lanterns, 0, 2, 4 and 6.
            if (std::find(spend.begin(), spend.end(), i) == spend.end()) spend.push_back(i);
        }
        if (!found) return Reply::refuse(err_code::ERR_YUAN_XIAO_TASK_UNCOMPLETE, "a word is missing");
    }
    for (size_t i : spend) l.used[i] = true;
    l.exchanged.push_back(task->id);
    ma::PBMsgLanternExchangeAwardRes res;
    res.set_words_collect_task_id(task->id);
    fillItem(res.mutable_drop_list(), kWordTaskItem, task->id * 2);
    return {{TestServer::frame(ma::ID_S2C_OPEN_LANTERN_EXCHANGE_RES, res)}};
}

Reply EventWorld::onConsumeInfo(Session& s, const ClientFrame& f) {
    my::PBMsgXiaohaoActiveGetInfoReq req;
    if (!req.ParseFromString(f.body) || req.active_id() != kConsumeEvent)
        return Reply::refuse(err_code::ERR_ACTIVE_XIAOHAO_GOAL_NULL, "no such consume event");
    std::lock_guard lock(m_mutex);
    Consume& c = m_consumes[s.player.account];
    my::PBMsgXiaohaoActiveGetInfoRes res;
    res.set_active_id(kConsumeEvent);
    my::PBXiaohaoActive* act = res.mutable_active();
    // The open flag is set outright and does not follow from the two times below.
    act->set_open(true);
    act->set_begin_time(1767225600);
    act->set_end_time(1767830400);
    for (const Goal& g : kGoals) {
        my::PBXiaohaoGoalInfo* goal = act->add_goal_info();
        goal->set_goal_id(g.id);
        goal->set_goal_type(static_cast<my::eGoalType>(g.type));
        goal->set_cur_value(g.cur);
        goal->set_need_value(g.need);
        // A recorded status wins over one worked out from progress. Without a record, goal 1 shows
        // as complete and goal 2 as still running; once goal 1 is claimed, its record makes it
        // show as ended.
        auto it = c.status.find(g.id);
        goal->set_status(static_cast<my::eGoalStatus>(it != c.status.end() ? it->second
                                                      : g.cur >= g.need ? my::GOAL_COMPLETE : my::GOAL_ING));
        fillItem(goal->mutable_reward(), kConsumeGoalItem, g.id);
    }
    return {{TestServer::frame(my::ID_S2C_XIAOHAO_ACTIVE_GET_INFO_RES, res)}};
}

Reply EventWorld::onConsumeClaim(Session& s, const ClientFrame& f) {
    my::PBMsgXiaohaoActiveGetRewardReq req;
    if (!req.ParseFromString(f.body) || req.active_id() != kConsumeEvent)
        return Reply::refuse(err_code::ERR_ACTIVE_XIAOHAO_GOAL_NULL, "no such consume event");
    // The pointer leads into the constant goal table, so it stays valid and needs no lock.
    const Goal* goal = nullptr;
    for (const Goal& g : kGoals)
        if (g.id == req.goal_id()) goal = &g;
    if (!goal) return Reply::refuse(err_code::ERR_ACTIVE_XIAOHAO_GOAL_NULL, "no such goal");
    std::lock_guard lock(m_mutex);
    Consume& c = m_consumes[s.player.account];
    // Any recorded status blocks the claim, so a reached goal pays once: the first claim of goal 3
    // passes with 3 of 3, the second is refused with the same code as an unreached goal.
    if (goal->cur < goal->need || c.status.count(goal->id))
        return Reply::refuse(err_code::ERR_ACTIVE_XIAOHAO_GOAL_UNCOMPLETE, "the goal is not claimable");
    // The record is written under the same lock as the test above, so two claims at once cannot
    // both succeed.
    c.status[goal->id] = my::GOAL_END;
    my::PBMsgXiaohaoActiveGetRewardRes res;
    res.set_active_id(kConsumeEvent);
    res.set_goal_id(goal->id);
    fillItem(res.mutable_rewards(), kConsumeGoalItem, goal->id);
    return {{TestServer::frame(my::ID_S2C_XIAOHAO_ACTIVE_GET_REWARD_RES, res)}};
}

}  // namespace testserver

/*
 * Runs a prize wheel with score boxes, keeping one Wheel per account in m_wheels. A roll is paid
 * first, then takes its cells from nextCell, raises the score and reports the boxes that score
 * opens; a box request later checks the same score and marks the box claimed. The wheel's state
 * and the queue of preset cells are guarded by m_mutex, and nextCell relies on its caller holding
 * it. The constructor also starts the setup of the other events this class serves.
 */
#include "testing/server/world/event_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_props.pb.h"

namespace testserver {

namespace ma = module_active;

namespace {

// Cell i (1-based) drops item EventWorld::kCellItems[i - 1], 1000 × i of it; cell 8 is the
// precious cell.
void fillDrop(module_drop::PBDropList* drop, std::int32_t cell) {
    // The cell must be 1 to 8, as it indexes the table directly. Cell 3 gives 3000 of item 21401;
    // the score boxes use the same rule with their index 1 to 4.
    const std::int32_t item = EventWorld::kCellItems[static_cast<std::size_t>(cell - 1)];
    module_props::PBPropsInfo* p = drop->add_props_list();
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_id(item);
    p->set_props_info_id(item);
    p->set_props_num(1000 * cell);
}

}  // namespace

EventWorld::EventWorld(GameWorld& world) {
    world.handle(ma::ID_C2S_HAPPY_ROLL_ENTER_REQ,
                 [this](Session& s, const ClientFrame& f) { return onEnter(s, f); });
    world.handle(ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRoll(s, f); });
    world.handle(ma::ID_C2S_HAPPY_ROLL_GET_BOX_AWARD_REQ,
                 [this](Session& s, const ClientFrame& f) { return onBox(s, f); });
    // This one call wires the rest: installInvest goes on to installLanterns and then to the login
    // listing.
    installInvest(world);
}

// Appends behind cells still waiting. The queue is shared by all accounts, so whichever account
// rolls next takes the front cell. Cells must be 1 to 8, because fillDrop uses them as an index.
void EventWorld::queueCells(std::vector<std::int32_t> cells) {
    std::lock_guard lock(m_mutex);
    m_queued.insert(m_queued.end(), cells.begin(), cells.end());
}

std::int32_t EventWorld::score(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_wheels.find(account);
    return it == m_wheels.end() ? 0 : it->second.score;
}

// Counts single turns of the wheel, so a ten roll adds 10.
std::int32_t EventWorld::rolls(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_wheels.find(account);
    return it == m_wheels.end() ? 0 : it->second.rolls;
}

// Call it with m_mutex held and before wheel.rolls is raised, since the count picks the cell.
std::int32_t EventWorld::nextCell(Wheel& wheel) {
    if (!m_queued.empty()) {
        const std::int32_t cell = m_queued.front();
        m_queued.erase(m_queued.begin());
        return cell;
    }
    // Rolls 0 to 7 give cells 1, 4, 7, 2, 5, 8, 3, 6, then it repeats; 3 and 8 share no factor, so
    // each cell comes up once in eight. Queued cells raise the count too, so after one queued
    // first roll the sequence goes on with 4, not 1.
    return (wheel.rolls * 3) % 8 + 1;
}

namespace {
void fillBoxes(ma::PBBoxAwardStateList* list, std::int32_t score,
               const std::map<std::int32_t, bool>& claimed) {
    for (std::int32_t i = 0; i < 4; ++i) {
        ma::PBBoxAwardState* box = list->add_box_award_state();
        box->set_box_index(i + 1);
        box->set_score_require(EventWorld::kBoxScores[i]);
        fillDrop(box->mutable_drop_list(), i + 1);
        const bool got = claimed.count(i + 1) != 0;
        // Claimed wins over the score, otherwise a claimed box would show as unlocked again. With
        // a score of 50 and nothing claimed, boxes 1 and 2 (20 and 40) are unlocked, 3 and 4
        // locked.
        box->set_box_state(got ? ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED
                               : score >= EventWorld::kBoxScores[i] ? ma::E_HAPPY_ROLL_BOX_STATE_UNLOCK
                                                                    : ma::E_HAPPY_ROLL_BOX_STATE_LOCKED);
    }
}
}  // namespace

Reply EventWorld::onEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    // The first visit creates the account's wheel with score 0 and no claims.
    Wheel& wheel = m_wheels[s.player.account];
    ma::PBMsgHappyRollEnterRes res;
    ma::PBHappyRollSharedInfo* shared = res.mutable_shared_info();
    for (std::int32_t cell = 1; cell <= 8; ++cell) {
        ma::PBGridInfo* grid = shared->add_grid_info();
        grid->set_grid_type(cell == 8 ? ma::E_HAPPY_ROLL_GRID_TYPE_PRECIOUS
                                      : ma::E_HAPPY_ROLL_GRID_TYPE_COMMON);
        fillDrop(grid->add_drop_list(), cell);
    }
    shared->set_roll_one_cosume(kRollOneCost);
    shared->set_roll_ten_cosume(kRollTenCost);
    res.mutable_player_roll_info()->set_score(wheel.score);
    fillBoxes(res.mutable_player_roll_info()->mutable_box_award_list(), wheel.score, wheel.claimed);
    return {{TestServer::frame(ma::ID_S2C_HAPPY_ROLL_ENTER_RES, res)}};
}

Reply EventWorld::onRoll(Session& s, const ClientFrame& f) {
    ma::PBMsgHappyRollStartRollReq req;
    if (!req.ParseFromString(f.body) ||
        (req.roll_type() != ma::E_HAPPY_ROLL_TYPE_ROLL_ONE &&
         req.roll_type() != ma::E_HAPPY_ROLL_TYPE_ROLL_TEN)) {
        return Reply::refuse(err_code::ERR_HAPPY_ROLL_INVALID_ROLL_TYPE, "an unknown roll type");
    }
    const bool ten = req.roll_type() == ma::E_HAPPY_ROLL_TYPE_ROLL_TEN;
    // Paid once for the whole request, and no refusal follows, so a charged roll is carried out in
    // full. A non-zero code from spend goes to the client unchanged.
    if (std::int32_t code =
            s.player.spend(module_props::NUMERICAL_GOLD, ten ? kRollTenCost : kRollOneCost);
        code != 0) {
        return Reply::refuse(code, "not enough gold to roll");
    }
    std::lock_guard lock(m_mutex);
    Wheel& wheel = m_wheels[s.player.account];
    ma::PBMsgHappyRollStartRollRes res;
    res.set_roll_type(req.roll_type());
    // A ten roll from score 0 reaches 100 and so unlocks all four boxes at once.
    for (int i = 0; i < (ten ? 10 : 1); ++i) {
        const std::int32_t cell = nextCell(wheel);
        ++wheel.rolls;
        wheel.score += kScorePerRoll;
        ma::PBRollResult* result = res.add_roll_result();
        result->set_grid_index(cell);
        fillDrop(result->mutable_drop_list(), cell);
    }
    res.set_cur_score(wheel.score);
    // Built after the loop, so the box states match the new score.
    fillBoxes(res.mutable_box_award_list(), wheel.score, wheel.claimed);
    return {{GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_GOLD}),
             TestServer::frame(ma::ID_S2C_HAPPY_ROLL_START_ROLL_RES, res)}};
}

Reply EventWorld::onBox(Session& s, const ClientFrame& f) {
    ma::PBMsgHappyRollGetBoxAwardReq req;
    // The range check must come first, because kBoxScores is indexed with index - 1 below.
    if (!req.ParseFromString(f.body) || req.box_index() < 1 || req.box_index() > 4)
        return Reply::refuse(err_code::ERR_HAPPY_ROLL_INVALID_BOX_AWARD_INDEX, "an unknown box");
    // Held from the claimed check to the mark, so two requests for one box cannot both succeed.
    std::lock_guard lock(m_mutex);
    Wheel& wheel = m_wheels[s.player.account];
    const std::int32_t index = req.box_index();
    if (wheel.claimed.count(index))
        return Reply::refuse(err_code::ERR_HAPPY_ROLL_BOX_AWARD_RECEIVED, "the box is claimed");
    // The score is compared but not spent, so claiming one box does not lock another.
    if (wheel.score < kBoxScores[index - 1])
        return Reply::refuse(err_code::ERR_HAPPY_ROLL_BOX_AWARD_LOCKED, "the box is locked");
    wheel.claimed[index] = true;
    ma::PBMsgHappyRollGetBoxAwardRes res;
    ma::PBBoxAwardState* box = res.mutable_box_award_state();
    box->set_box_index(index);
    box->set_score_require(kBoxScores[index - 1]);
    fillDrop(box->mutable_drop_list(), index);
    box->set_box_state(ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED);
    return {{TestServer::frame(ma::ID_S2C_HAPPY_ROLL_GET_BOX_AWARD_RES, res)}};
}

}  // namespace testserver

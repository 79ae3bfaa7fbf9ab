/*
 * Holds the state of a prize wheel and its score boxes, apart from any drawing. onEnter fills
 * cells, costs and boxes; roll sends a request, and onRoll turns its answer into the first run to
 * animate. The caller reports the end of each run with finishRun, which returns popups and perhaps
 * a next run, or cuts the rest short with skip. m_current is the cell the wheel rests on and
 * m_pendingStop the one the present run will reach.
 */
#include "features/events/lucky_wheel.h"

#include <algorithm>

#include "core/msg_id.h"
#include "engine/log.h"
#include "features/events/event_requests.h"

namespace features::events {

namespace ma = module_active;
using event_rules::WheelRun;

namespace {
constexpr const char* kGainPopup = "panels/GainPropPopup";
constexpr const char* kAwardGainPopup = "panels/award/AwardGainPropPopup";
}  // namespace

LuckyWheel::LuckyWheel()
    : m_guard({core::MsgID::HAPPY_ROLE_START, core::MsgID::HAPPY_ROLE_GET_BOX}, kRequestTimeout,
              "lucky wheel") {}

// A grid without drops, or of a type not handled here, leaves the cell as it was. For a common
// grid only the first item of the first drop list is shown.
void LuckyWheel::fillCell(size_t slot, const ma::PBGridInfo& grid) {
    Cell& cell = m_cells[slot];
    if (grid.drop_list_size() == 0) return;
    if (grid.grid_type() == ma::E_HAPPY_ROLL_GRID_TYPE_PRECIOUS) {
        cell = Cell{true, true, kPreciousItem, "1", false};
        return;
    }
    if (grid.grid_type() != ma::E_HAPPY_ROLL_GRID_TYPE_COMMON) return;
    if (grid.drop_list(0).props_list_size() == 0) return;
    const module_props::PBPropsInfo& p = grid.drop_list(0).props_list(0);
    const event_rules::ShortNumber n = event_rules::shortenNumber(p.props_num());
    // Props id 1 has no card, only its count.
    cell = Cell{true, false, p.props_id() == 1 ? 0 : p.props_info_id(), n.digits, n.unit,
                p.props_type() == 5 || p.props_type() == 105};
}

// Box indices from the server start at 1: index 1 goes to m_boxes[0], while 0 or an index past the
// end is skipped. The number of boxes is fixed when they are created; later lists, even with a
// single entry, only update them.
void LuckyWheel::setBoxes(const ma::PBBoxAwardStateList& list, bool create) {
    if (create && m_boxes.empty()) m_boxes.resize(list.box_award_state_size());
    for (const ma::PBBoxAwardState& state : list.box_award_state()) {
        const int32_t i = state.box_index() - 1;
        if (i < 0 || i >= static_cast<int32_t>(m_boxes.size())) continue;
        Box& box = m_boxes[i];
        box.index = state.box_index();
        box.scoreRequire = state.score_require();
        box.state = state.box_state();
        box.x = static_cast<float>(state.score_require()) * kBoxLengthFactor;
        box.drop = state.drop_list();
    }
}

void LuckyWheel::onEnter(const ma::PBMsgHappyRollEnterRes& res) {
    if (res.has_shared_info()) {
        const ma::PBHappyRollSharedInfo& shared = res.shared_info();
        m_oneCost = shared.roll_one_cosume();
        m_tenCost = shared.roll_ten_cosume();
        // Limited to the smaller of the two sizes, so extra grids cannot write past the cells and
        // missing ones leave their cells untouched.
        const size_t n = std::min<size_t>(shared.grid_info_size(), m_cells.size());
        if (static_cast<size_t>(shared.grid_info_size()) > m_cells.size())
            engine::Log::error("the wheel has eight cells; later grid entries are left out");
        for (size_t i = 0; i < n; ++i) fillCell(i, shared.grid_info(static_cast<int>(i)));
    }
    if (res.has_player_roll_info()) {
        const ma::PBPlayerRollInfo& info = res.player_roll_info();
        if (info.box_award_list().box_award_state_size() > 0 || m_built) {
            setBoxes(info.box_award_list(), !m_built);
            m_score = info.score();
        }
    }
    m_built = true;
}

// Returns nullopt when there is nothing to play; m_playing is then left as it was. Otherwise the
// first run starts from m_current, and both branches set run before it is read.
std::optional<WheelRun> LuckyWheel::onRoll(const ma::PBMsgHappyRollStartRollRes& res) {
    if (res.roll_result_size() == 0) return std::nullopt;
    m_props.Clear();
    std::optional<WheelRun> run;
    if (res.roll_type() == ma::E_HAPPY_ROLL_TYPE_ROLL_ONE) {
        const ma::PBRollResult& first = res.roll_result(0);
        if (first.drop_list().props_list_size() == 0) return std::nullopt;
        m_props = first.drop_list();
        m_ten = false;
        m_listTen.clear();
        m_resultIndex = first.grid_index();
        run = event_rules::wheelRun(m_current, first.grid_index());
    } else {
        m_ten = true;
        // m_listTen is a queue whose front is the result of the run being played; finishRun
        // removes it. m_props gathers the items of all results for the closing popup.
        m_listTen.assign(res.roll_result().begin(), res.roll_result().end());
        for (const ma::PBRollResult& r : res.roll_result())
            for (const module_props::PBPropsInfo& p : r.drop_list().props_list())
                *m_props.add_props_list() = p;
        // Remembers the last result, since skip has to leave the wheel where the whole series
        // would have ended.
        m_resultIndex = res.roll_result(res.roll_result_size() - 1).grid_index();
        run = event_rules::wheelRun(m_current, m_listTen.front().grid_index());
    }
    m_pendingStop = run->stopCell;
    m_playing = true;
    m_score = res.cur_score();
    if (res.box_award_list().box_award_state_size() > 0) setBoxes(res.box_award_list(), false);
    return run;
}

LuckyWheel::RunEnd LuckyWheel::finishAll() {
    RunEnd end;
    end.popups.push_back({kAwardGainPopup, m_props});
    end.showEffect = true;
    m_playing = false;
    m_listTen.clear();
    return end;
}

// Called once per finished run. With three results, the first two calls each return that result's
// popup and a next run; the third returns its own popup followed by the popup with everything won.
// A call while nothing plays returns an empty RunEnd.
LuckyWheel::RunEnd LuckyWheel::finishRun() {
    if (!m_playing) return {};
    m_current = m_pendingStop;
    if (!m_ten) return finishAll();
    RunEnd end;
    if (!m_listTen.empty()) {
        if (m_listTen.front().drop_list().props_list_size() > 0)
            end.popups.push_back({kGainPopup, m_listTen.front().drop_list()});
        m_listTen.pop_front();
    }
    if (!m_listTen.empty()) {
        // m_current was moved to the finished stop above, so the next run starts where the wheel
        // now stands.
        end.next = event_rules::wheelRun(m_current, m_listTen.front().grid_index());
        m_pendingStop = end.next->stopCell;
        return end;
    }
    RunEnd all = finishAll();
    end.popups.insert(end.popups.end(), all.popups.begin(), all.popups.end());
    end.showEffect = true;
    return end;
}

// Drops the popups of the runs not yet finished. The closing popup still lists every item, because
// m_props was filled in onRoll.
LuckyWheel::RunEnd LuckyWheel::skip() {
    if (!m_playing) return {};
    m_current = event_rules::wheelRun(0, m_resultIndex).stopCell;
    return finishAll();
}

// Takes the server's index, which starts at 1. An unknown index or any other state, such as a box
// already claimed, does nothing.
LuckyWheel::BoxClick LuckyWheel::clickBox(int32_t boxIndex) const {
    const std::optional<size_t> i = event_rules::boundedIndex(boxIndex - 1, m_boxes.size());
    if (!i) return BoxClick::Nothing;
    switch (m_boxes[*i].state) {
        case ma::E_HAPPY_ROLL_BOX_STATE_LOCKED: return BoxClick::Preview;
        case ma::E_HAPPY_ROLL_BOX_STATE_UNLOCK: return BoxClick::Claim;
        default: return BoxClick::Nothing;
    }
}

// The box state is updated even when the answer holds no items; only the popup depends on them.
std::optional<LuckyWheel::Popup> LuckyWheel::onBox(const ma::PBMsgHappyRollGetBoxAwardRes& res) {
    if (!res.has_box_award_state()) return std::nullopt;
    ma::PBBoxAwardStateList one;
    *one.add_box_award_state() = res.box_award_state();
    setBoxes(one, false);
    if (res.box_award_state().drop_list().props_list_size() == 0) return std::nullopt;
    return Popup{kGainPopup, res.box_award_state().drop_list()};
}

bool LuckyWheel::roll(int32_t type) {
    return m_guard.send([type] { event_request::onHappyRollStartRep(type); });
}

// Checks the stored state first, so a locked or unknown box sends no request.
bool LuckyWheel::claim(int32_t boxIndex) {
    if (clickBox(boxIndex) != BoxClick::Claim) return false;
    return m_guard.send([boxIndex] { event_request::onHappyRollGetBoxReq(boxIndex); });
}

// A score of 50 gives 0.5, and 100 or more gives a full bar.
double LuckyWheel::progress() const { return std::clamp(m_score / 100.0, 0.0, 1.0); }

}  // namespace features::events

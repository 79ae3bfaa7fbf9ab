// The lucky wheel's state as its page shows it: the eight ring cells (fixed slots, so an entry
// without drops leaves its slot empty instead of shifting the others), the roll costs, the
// score and the boxes, and the highlight runs a roll reply asks for with the popups that follow
// each run. The page draws from it and plays the runs; the roll and box buttons go through one
// request guard, so a double tap sends one roll.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "features/events/event_rules.h"
#include "net/pending_request.h"
#include "protocol/module_active.pb.h"

namespace features::events {

class LuckyWheel {
public:
    // Seconds after which an unanswered roll or claim lets the buttons work again.
    static constexpr double kRequestTimeout = 8;

    struct Cell {
        bool filled = false;
        bool precious = false;
        int32_t itemId = 0;  // the card's item; -24 for the precious cell, 0: no card
        std::string count;   // the shortened number, without the ten-thousand unit
        bool tenThousand = false;
        bool soul = false;  // the card's soul mark (souls and pet souls)
    };
    static constexpr int32_t kPreciousItem = -24;
    struct Box {
        int32_t index = 0;  // 1-based
        int32_t scoreRequire = 0;
        int32_t state = 0;
        float x = 0;  // along the bar: score_require × the bar's length factor
        module_drop::PBDropList drop;
    };
    struct Popup {
        std::string path;
        module_drop::PBDropList props;
    };
    // What a finished run leads to: the popups to open and the next run, if any.
    struct RunEnd {
        std::vector<Popup> popups;
        std::optional<event_rules::WheelRun> next;
        bool showEffect = false;
    };
    enum class BoxClick { Nothing, Preview, Claim };

    static constexpr float kBoxLengthFactor = 4.5f;
    static constexpr float kBoxY = -35;

    LuckyWheel();

    // The enter reply: the first builds the ring and boxes, later ones refill them in place.
    void onEnter(const module_active::PBMsgHappyRollEnterRes& res);
    // A roll reply: the first run to play, or none when the reply is ignored (no results, or
    // a single roll without items).
    std::optional<event_rules::WheelRun> onRoll(const module_active::PBMsgHappyRollStartRollRes& res);
    // The highlight run ended on its stop cell.
    RunEnd finishRun();
    // A tap on the mask while a roll plays: the highlight jumps to the last result.
    RunEnd skip();
    BoxClick clickBox(int32_t boxIndex) const;
    // The box reply: the gain popup (when its drop holds items) and the box's new state.
    std::optional<Popup> onBox(const module_active::PBMsgHappyRollGetBoxAwardRes& res);

    // The buttons: each sends through the guard; false (nothing sent) while a request waits.
    bool roll(int32_t type);
    bool claim(int32_t boxIndex);

    const std::array<Cell, event_rules::kWheelCells>& cells() const { return m_cells; }
    const std::vector<Box>& boxes() const { return m_boxes; }
    int32_t score() const { return m_score; }
    // The bar's fill, 0 to 1 (full at 100).
    double progress() const;
    int32_t oneCost() const { return m_oneCost; }
    int32_t tenCost() const { return m_tenCost; }
    int current() const { return m_current; }
    bool playing() const { return m_playing; }
    bool built() const { return m_built; }

private:
    void fillCell(size_t slot, const module_active::PBGridInfo& grid);
    void setBoxes(const module_active::PBBoxAwardStateList& list, bool create);
    RunEnd finishAll();

    std::array<Cell, event_rules::kWheelCells> m_cells{};
    std::vector<Box> m_boxes;
    int32_t m_score = 0;
    int32_t m_oneCost = 0;
    int32_t m_tenCost = 0;
    bool m_built = false;
    int m_current = 0;
    int m_pendingStop = 0;
    bool m_playing = false;
    bool m_ten = false;
    int32_t m_resultIndex = 0;
    std::deque<module_active::PBRollResult> m_listTen;
    module_drop::PBDropList m_props;
    net::PendingRequest m_guard;
};

}  // namespace features::events

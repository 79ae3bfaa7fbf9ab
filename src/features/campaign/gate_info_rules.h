// The rules of the battle information popup as pure functions: which controls show for a
// battle kind and record (and where the fight button and the cost go), and what a sweep with a
// wished number of runs does given the tickets, the energy, the cost and the sweep price.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "features/campaign/campaign_types.h"

namespace features::campaign {

struct GateButtonsInput {
    BattleType type = BattleType::Normal;
    // The record, when the opener gave one.
    bool hasRecord = false;
    int32_t star = 0;
    int32_t leftNum = 0;   // the record's left_num
    int32_t basicNum = 0;  // the record's basic_num
    int32_t leftTimes = -1;  // mLeftTimes
    int32_t battleParam = 0;
    int32_t level = 0;
    int32_t sweep10Level = 0;
    engine::Vec3 sweepButtonPos;
};

struct GateButtonsLayout {
    bool stars = false;
    bool energyCost = false;
    bool startFight = false;
    bool active = false;
    bool sweepView = false;
    bool sweep = false;
    bool sweep10 = false;
    bool eliteCount = false;
    bool eliteReset = false;
    engine::Vec3 fightButtonPos;
    std::optional<engine::Vec3> energyCostPos;
};

GateButtonsLayout SetButtons(const GateButtonsInput& in);

struct SweepPlan {
    enum class Kind { NoTimes, AddEnergy, Sweep, PaidAlert, Nothing };
    Kind kind = Kind::Nothing;
    int32_t times = 0;
    int32_t price = 0;  // PaidAlert: the total to pay
};

// `unitPrice` is the first entry of the sweep price, none when the player state has no price.
// A battle that costs no energy limits nothing: it can be swept as often as wished.
SweepPlan planSweep(int32_t wish, int32_t tickets, int32_t energy, int32_t costPerRun,
                    std::optional<int32_t> unitPrice);

// Sweep-10's wish: 10 for a battle without an allowance, else the attempts left.
constexpr int32_t sweep10Wish(int32_t basicNum, int32_t leftNum) {
    return basicNum < 1 ? 10 : leftNum;
}

// The chapter map page's vertical fit: keeps the node of the last unlocked battle inside the
// band between the top and bottom bars.
struct PageFitInput {
    int screenHeight = 960;
    int topDis = 0;
    int bottomDis = 0;
    // The local y of the node of the last unlocked battle; none when the page has no such node.
    std::optional<float> lastNodeY;
    float pageY = 0;
    float parentY = 0;
    float lowestNodeY = 0;
    float highestNodeY = 0;
    bool reset = false;
};
struct PageFit {
    // The page's new y (the offset to tween by when unsettled and animated).
    int offsetY = 0;
    bool settled = true;
    // The node is already inside the band: the page keeps its y.
    bool inside = false;
};
static constexpr int kGateIconOffsetY = 80;
// None when the page has no node for the last unlocked battle: the page keeps its y.
std::optional<PageFit> getCalcHeight(const PageFitInput& in);

}  // namespace features::campaign

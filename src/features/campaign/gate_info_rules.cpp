/*
 * Turns plain values into decisions without touching a widget: the caller passes a battle's record
 * and resources, or a page's geometry, and applies the struct it gets back. No state is kept
 * between calls, so the functions depend on their arguments alone and can be called in whatever
 * order suits. The button layout and the sweep plan are worked out apart from each other, so a
 * shown sweep button does not mean that planSweep will answer Sweep.
 */
#include "features/campaign/gate_info_rules.h"

#include <algorithm>
#include <cmath>

namespace features::campaign {

GateButtonsLayout SetButtons(const GateButtonsInput& in) {
    GateButtonsLayout out;
    const bool normalOrElite = in.type == BattleType::Normal || in.type == BattleType::Elite;
    out.stars = in.type == BattleType::Normal;
    out.energyCost = in.type != BattleType::Activity && in.type != BattleType::Tower;
    out.active = in.type == BattleType::Tower || in.type == BattleType::Activity;
    out.startFight = !out.active;
    const bool sweepAllowed =
        in.hasRecord && normalOrElite &&
        (in.type == BattleType::Normal || in.leftNum >= 1) && in.star >= 3;
    out.sweepView = sweepAllowed;
    // A tower battle gets the sweep button from battleParam alone; record and stars play no part
    // there, and sweepView stays off.
    out.sweep = sweepAllowed || (in.type == BattleType::Tower && in.battleParam > 0);
    out.sweep10 = sweepAllowed && in.level >= in.sweep10Level;
    out.eliteCount =
        in.leftTimes >= 0 && (in.type == BattleType::Elite || in.type == BattleType::Activity);
    out.eliteReset = in.hasRecord && in.leftNum < 1 && in.basicNum > 0;
    if (out.eliteReset) out.sweep = false;
    // Beside a sweep or reset button the fight button takes the positive mirror of its x, else the
    // middle: -120 gives 120, or 0 when neither shows.
    const float x = out.sweep || out.eliteReset ? std::fabs(in.sweepButtonPos.x) : 0.0f;
    out.fightButtonPos = {x, in.sweepButtonPos.y, in.sweepButtonPos.z};
    if (in.type != BattleType::Activity)
        out.energyCostPos = engine::Vec3{x + 25, in.sweepButtonPos.y + 50, in.sweepButtonPos.z};
    return out;
}

SweepPlan planSweep(int32_t wish, int32_t tickets, int32_t energy, int32_t costPerRun,
                    std::optional<int32_t> unitPrice) {
    SweepPlan plan;
    if (wish < 1) {
        plan.kind = SweepPlan::Kind::NoTimes;
        return plan;
    }
    // Wish 10, energy 25 and cost 6 give 4 runs. With 3 tickets that is a Sweep of 3; with no
    // ticket and a unit price of 5 it is a PaidAlert for 4 runs at 20.
    const int32_t runs = costPerRun > 0 ? std::min(wish, energy / costPerRun) : wish;
    if (runs < 1) {
        plan.kind = SweepPlan::Kind::AddEnergy;
        return plan;
    }
    if (tickets >= 1) {
        plan.kind = SweepPlan::Kind::Sweep;
        plan.times = std::min(tickets, runs);
        return plan;
    }
    if (!unitPrice) return plan;
    plan.kind = SweepPlan::Kind::PaidAlert;
    plan.times = runs;
    plan.price = runs * *unitPrice;
    return plan;
}

std::optional<PageFit> getCalcHeight(const PageFitInput& in) {
    if (!in.lastNodeY) return std::nullopt;
    const int h = std::max(1, in.screenHeight);
    const int top = h / 2 - in.topDis;
    const int bottom = in.bottomDis - h / 2;
    const int g = kGateIconOffsetY;
    const int pageY = in.reset ? 0 : static_cast<int>(in.pageY);
    // Screen 960 with bars of 100 gives a band from -380 to 380. With page and parent at 0, a last
    // and highest node at 500 gives lastY 420; 420 + 160 is above 380, so offsetY becomes 380 -
    // 420 - 160 = -200, unsettled.
    const int lastY = static_cast<int>(*in.lastNodeY) - g + pageY + static_cast<int>(in.parentY);
    PageFit fit;
    if (bottom < lastY && lastY + 2 * g < top) {
        fit.inside = true;
        fit.offsetY = pageY;
        return fit;
    }
    const int minHeight = std::min(0, static_cast<int>(in.lowestNodeY)) - g;
    const int maxHeight = std::max(0, static_cast<int>(in.highestNodeY)) + g;
    if (maxHeight < top && minHeight != bottom) {
        fit.offsetY = bottom - minHeight;
        if (lastY < bottom) {
            fit.offsetY = bottom - lastY;
            fit.settled = false;
        }
    } else if (maxHeight > top) {
        fit.offsetY = top - maxHeight;
        if (lastY < bottom) {
            fit.offsetY = bottom - lastY;
            fit.settled = false;
        } else if (lastY + 2 * g > top) {
            fit.offsetY = top - lastY - 2 * g;
            fit.settled = false;
        }
    }
    return fit;
}

}  // namespace features::campaign

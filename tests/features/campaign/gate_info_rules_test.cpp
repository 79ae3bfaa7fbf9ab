// The battle information popup's rules as tables: the controls per battle kind and record, and
// the sweep plan from the wish, the tickets, the energy, the cost and the price.
#include <gtest/gtest.h>

#include "features/campaign/gate_info_rules.h"

namespace {

using features::campaign::BattleType;
using features::campaign::GateButtonsInput;
using features::campaign::planSweep;
using features::campaign::SweepPlan;

// One table row. The eight expected flags have to stay in the order listed below, which is also
// the order in which the test collects the outputs; a failure prints only positions, so a swapped
// pair would point at the wrong control.
struct ButtonsCase {
    const char* name;
    GateButtonsInput in;
    // stars, energy, start, active, sweep, sweep10, eliteCount, eliteReset
    std::array<bool, 8> shown;
};

// Input for a battle that has a record. `left` fills both leftNum and leftTimes, so a row can't
// tell which of the two the rules read. The default level 10 clears the sweep10Level of 5; the row
// that passes 4 falls below it and loses only the ten-run sweep.
GateButtonsInput record(BattleType type, int star, int left, int basic, int level = 10) {
    GateButtonsInput in;
    in.type = type;
    in.hasRecord = true;
    in.star = star;
    in.leftNum = left;
    in.basicNum = basic;
    in.leftTimes = left;
    in.level = level;
    in.sweep10Level = 5;
    // The x of -150 is the reference for the position check: the fight button is expected at its
    // mirror, 150, when it has to make room, and at 0 otherwise.
    in.sweepButtonPos = {-150, -200, 0};
    return in;
}
// Input for a battle opened without a record: hasRecord, star and the level fields keep their
// defaults, so these rows depend on the type, leftTimes and battleParam alone.
GateButtonsInput opener(BattleType type, int leftTimes, int param) {
    GateButtonsInput in;
    in.type = type;
    in.leftTimes = leftTimes;
    in.battleParam = param;
    in.sweepButtonPos = {-150, -200, 0};
    return in;
}

class Buttons : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(Buttons, ShowWhatTheKindAndTheRecordAllow) {
    const auto out = features::campaign::SetButtons(GetParam().in);
    const std::array<bool, 8> shown{out.stars,  out.energyCost, out.startFight, out.active,
                                    out.sweep,  out.sweep10,    out.eliteCount, out.eliteReset};
    EXPECT_EQ(shown, GetParam().shown);
    // Taken from the output rather than from the table, because the row's flags were compared just
    // above. Either neighbour, sweep or reset, pushes the fight button aside; the y of -200 stays
    // the same in both cases.
    const bool moved = out.sweep || out.eliteReset;
    EXPECT_EQ(out.fightButtonPos.x, moved ? 150 : 0);
    EXPECT_EQ(out.fightButtonPos.y, -200);
    // The position is expected for tower rows too, although their energy flag is false; only
    // activity battles leave it empty.
    EXPECT_EQ(out.energyCostPos.has_value(), GetParam().in.type != BattleType::Activity);
}

// Rows come in pairs that differ in one input, so a failure names the rule: two against three
// stars, level 4 against 10, 0 against 2 attempts left, tower param 0 against 7. The last argument
// turns the row name into the test name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Buttons,
    ::testing::Values(
        ButtonsCase{"NormalTwoStars", record(BattleType::Normal, 2, 0, 0),
                    {true, true, true, false, false, false, false, false}},
        ButtonsCase{"NormalThreeStars", record(BattleType::Normal, 3, 0, 0),
                    {true, true, true, false, true, true, false, false}},
        ButtonsCase{"NormalThreeStarsBelowSweep10Level", record(BattleType::Normal, 3, 0, 0, 4),
                    {true, true, true, false, true, false, false, false}},
        ButtonsCase{"EliteOutOfAttempts", record(BattleType::Elite, 3, 0, 3),
                    {false, true, true, false, false, false, true, true}},
        ButtonsCase{"EliteWithAttempts", record(BattleType::Elite, 3, 2, 3),
                    {false, true, true, false, true, true, true, false}},
        ButtonsCase{"ActivityWithCount", opener(BattleType::Activity, 2, 0),
                    {false, false, false, true, false, false, true, false}},
        ButtonsCase{"TowerWithoutStage", opener(BattleType::Tower, -1, 0),
                    {false, false, false, true, false, false, false, false}},
        ButtonsCase{"TowerWithStage", opener(BattleType::Tower, -1, 7),
                    {false, false, false, true, true, false, false, false}},
        ButtonsCase{"WhereGo", opener(BattleType::WhereGo, -1, 0),
                    {false, true, true, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The runs are the smallest of wish, tickets and energy divided by cost. The first row gives
// min(10, 5, 30 / 6) = 5, so tickets and energy meet at the same number. Without tickets, energy
// still allows 5 runs, and at 8 each the alert asks for 40.
TEST(SweepPlans, FromTheWishTicketsEnergyCostAndPrice) {
    struct {
        const char* name;
        int wish, tickets, energy, cost;
        // Price of a single run, empty when there is none; `total` is the price of the whole plan
        // and stays 0 for a plan that isn't paid.
        std::optional<int> price;
        SweepPlan::Kind kind;
        int times, total;
    } cases[] = {
        {"five tickets limit nothing", 10, 5, 30, 6, 8, SweepPlan::Kind::Sweep, 5, 0},
        {"two tickets", 10, 2, 30, 6, 8, SweepPlan::Kind::Sweep, 2, 0},
        {"too little energy", 10, 5, 5, 6, 8, SweepPlan::Kind::AddEnergy, 0, 0},
        {"no tickets: pay for the runs", 10, 0, 30, 6, 8, SweepPlan::Kind::PaidAlert, 5, 40},
        {"no tickets and no price", 10, 0, 30, 6, std::nullopt, SweepPlan::Kind::Nothing, 0, 0},
        {"no wish", 0, 5, 30, 6, 8, SweepPlan::Kind::NoTimes, 0, 0},
        {"a free battle is swept as often as asked", 10, 20, 0, 0, 8, SweepPlan::Kind::Sweep, 10,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepPlan plan = planSweep(c.wish, c.tickets, c.energy, c.cost, c.price);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.times, c.times);
        EXPECT_EQ(plan.price, c.total);
    }
    // With both arguments 0 the wish is the full ten; with 3 and 2 it is held to the second
    // argument.
    EXPECT_EQ(features::campaign::sweep10Wish(0, 0), 10);
    EXPECT_EQ(features::campaign::sweep10Wish(3, 2), 2);
}

}  // namespace

namespace {

TEST(PageFit, KeepsTheLastUnlockedNodeInsideTheBand) {
    // 960 high with bars of 100: the band runs from -380 to 380; a node's icon spans 160.
    auto fit = [](std::optional<float> nodeY, float low, float high) {
        // Only the node positions vary between calls. The page's y is fixed at 30 and shifts each
        // icon before it is compared with the band.
        features::campaign::PageFitInput in;
        in.screenHeight = 960;
        in.topDis = 100;
        in.bottomDis = 100;
        in.lastNodeY = nodeY;
        in.lowestNodeY = low;
        in.highestNodeY = high;
        in.pageY = 30;
        return features::campaign::getCalcHeight(in);
    };
    // The icon reaches from 0 - 80 + 30 = -50 to 110, well within the band.
    auto inside = fit(0, 0, 0);
    ASSERT_TRUE(inside);
    EXPECT_TRUE(inside->inside);
    EXPECT_EQ(inside->offsetY, 30) << "the page keeps its y";
    // The band ends at -380, so the icon hangs 200 below it. The result is that gap itself, not
    // the page's y plus the gap.
    auto below = fit(-530, -530, 0);  // icon bottom at -530 - 80 + 30 = -580
    ASSERT_TRUE(below);
    EXPECT_EQ(below->offsetY, 200) << "up by the exact gap";
    EXPECT_FALSE(below->settled);
    // The icon's bottom is at 470 - 80 + 30 = 420 and its top at 580, which is 200 over the band,
    // so the offset is -200 and points down.
    auto above = fit(470, 0, 470);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->offsetY, 380 - (470 - 80 + 30) - 160);
    EXPECT_FALSE(fit(std::nullopt, 0, 0)) << "no node: nothing to fit";
    features::campaign::PageFitInput flat;
    flat.screenHeight = 0;  // a height below 1 counts as 1
    flat.lastNodeY = 0;
    EXPECT_TRUE(features::campaign::getCalcHeight(flat));
}

}  // namespace

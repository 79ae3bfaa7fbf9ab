// Buffs: insertion limits, ticks and expiry, triggers, invulnerability, status tests and removal
// when the source dies.
#include <gtest/gtest.h>

#include "battle/logic/buff.h"
#include "battle/logic/square.h"
#include "test_kit.h"

namespace {

using battle::CBuffControl;
using battle::CBuffObj;
using kit::Hero;
using kit::Stage;
using kit::Unit;
namespace ids = kit::ids;
namespace pb = module_fight;

// The defaults give a buff that neither ticks nor expires, has no trigger limit set and doesn't
// depend on its source. srcIndex has to match the fighter passed as the source to InsertBuff,
// which is why the tests pair hero(1) with 1 and hero(2) with 2.
CBuffObj buff(int32_t id, int32_t srcIndex, int32_t loopmax = 0, int32_t maxTrigger = 0,
              bool rely = false) {
    CBuffObj b;
    b.buffId = id;
    b.srcIndex = srcIndex;
    b.loopmax = loopmax;
    b.max_trigger = maxTrigger;
    b.is_rely_src = rely;
    return b;
}

// Adds the test buffs to the canonical lines. The show id is the buff id plus 9000, so a recorded
// unit tells which buff it belongs to: 9701 is buff 701.
std::vector<std::string> withManyBuffs() {
    auto lines = kit::canonicalLines();
    // Twelve plain buffs, 600 to 611, without statuses or events: enough to go past the limit of
    // ten and still leave 611 for an add event to insert.
    for (int32_t id = 600; id < 612; ++id) lines.push_back(kit::buffLine(id, id + 9000, 0, {}, {}));
    // The two statuses are summed to 5, so this buff carries both bits and equals neither of them.
    lines.push_back(kit::buffLine(700, 9700, pb::Hurt, {1, 4}, {}));
    // Adding it gives 40 defence once, and each trigger on a cure gives 10 attack. The two kinds
    // use different attributes so that a test can see which of them was undone.
    lines.push_back(kit::buffLine(
        701, 9701, pb::Cure, {},
        {{"trigger", kit::action("trigger_buff_attr", {{"key", pb::EM_ATK}, {"value", 10}})},
         {"add", kit::action("buff_attr", {{"key", pb::EM_DEF}, {"value", 40}})}}));
    // Status 4 alone, unlike buff 700: the exact value that lets an absorbed hit use the buff up.
    lines.push_back(
        kit::buffLine(702, 9702, pb::Hurt, {4},
                      {{"add", kit::action("buff_attr", {{"key", pb::EM_DEF}, {"value", 40}})}}));
    return lines;
}

TEST(Buffs, InsertionRefusesDuplicatesAndTheEleventh) {
    Stage s(Hero(0, 1), Hero(0, 2), withManyBuffs());
    battle::CSquareHero& target = s.hero(2);
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(600, 1, 3)), 0);
    // Moved off its starting value by hand, so that a reset by the repeated insertion would show.
    target.buffList[0].loop = 2;
    // The same id again: a second AddBuff, the counters stay.
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(600, 1, 9)), 0);
    EXPECT_EQ(target.buffList.size(), 1u);
    EXPECT_EQ(target.buffList[0].loop, 2);
    // The repeat asked for 9 ticks and the first insertion for 3; the first one's limit holds.
    EXPECT_EQ(target.buffList[0].loopmax, 3);
    // Nine more, 601 to 609, bring the list to exactly ten.
    for (int32_t id = 601; id < 610; ++id) {
        ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(id, 1)), 0);
    }
    // Counted before the refusal: a refused buff must leave no record for the client either.
    const size_t unitsBefore = s.units().size();
    EXPECT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(610, 1)), -1);
    EXPECT_EQ(target.buffList.size(), 10u);
    EXPECT_EQ(s.units().size(), unitsBefore);
    EXPECT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(9999, 1)), -1);
    // Both the insertion and its repeat are recorded as action 10 on fighter 2, although only one
    // buff is in the list.
    EXPECT_EQ(s.units()[0], (Unit{0, 10, 2, 9600}));
    EXPECT_EQ(s.units()[1], (Unit{0, 10, 2, 9600}));
}

TEST(Buffs, ABuffWhoseAddEventsFillTheListIsStillAdded) {
    // Nine buffs, then one whose add event gives the holder a tenth: the check for room comes
    // before the add events only, so the buff goes in as the eleventh.
    auto lines = withManyBuffs();
    lines.push_back(kit::buffLine(
        703, 9703, 0, {},
        {{"add",
          kit::action("insert_buff", {{"buff_id", 611}, {"loop", 0}, {"possible", 10000}}, 0)}}));
    Stage s(Hero(0, 1), Hero(0, 2), lines);
    battle::CSquareHero& target = s.hero(2);
    // Only nine, 600 to 608, so that the check for room still passes when 703 comes in.
    for (int32_t id = 600; id < 609; ++id) {
        ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(id, 1)), 0);
    }
    EXPECT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), target, buff(703, 1)), 0);
    ASSERT_EQ(target.buffList.size(), 11u);
    // 611 lies before 703, which shows that the add events run before the buff itself is put in
    // the list.
    EXPECT_EQ(target.buffList[9].buffId, 611);
    EXPECT_EQ(target.buffList[10].buffId, 703);
    EXPECT_EQ(s.units().back(), (Unit{0, 10, 2, 9703}));
}

TEST(Buffs, ABuffOfNTicksTicksNTimesAndEndsOnce) {
    for (int32_t n : {1, 2, 3}) {
        Stage s(Hero(0, 1), Hero(0, 2).life(10000));
        battle::CSquareHero& holder = s.hero(2);
        ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), holder, buff(ids::kPoison, 1, n)),
                  0);
        int ticks = 0, removes = 0;
        // Two turns more than the buff lasts, so that a tick too many or a second removal would be
        // counted.
        for (int turn = 0; turn < n + 2; ++turn) {
            // The sums run over all turns, so the units of earlier turns have to go or they would
            // be counted again.
            s.fight().clearStepRecord();
            // The tick comes before the expiry check, so a buff of one tick still does its damage
            // in the turn that ends it.
            CBuffControl::BuffLoop(s.fight(), holder);
            CBuffControl::BuffEnd(s.fight(), holder);
            for (const Unit& u : s.units()) {
                ticks += u.actionId == 1003;
                removes += u.actionId == 11;
            }
        }
        EXPECT_EQ(ticks, n);
        EXPECT_EQ(removes, 1);
        // The poison takes 50 a tick: with n = 3 the holder ends at 10000 - 150 = 9850.
        EXPECT_EQ(holder.CurArmy(), 10000 - 50 * n);
    }
}

// A loopmax of 0 means no limit, not a length of zero: five turns leave both the life and the buff
// as they were.
TEST(Buffs, ZeroTicksNeverTickNorExpire) {
    Stage s(Hero(0, 1), Hero(0, 2).life(10000));
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(2), buff(ids::kPoison, 1, 0)),
              0);
    for (int i = 0; i < 5; ++i) {
        CBuffControl::BuffLoop(s.fight(), s.hero(2));
        CBuffControl::BuffEnd(s.fight(), s.hero(2));
    }
    EXPECT_EQ(s.hero(2).CurArmy(), 10000);
    EXPECT_EQ(s.hero(2).buffList.size(), 1u);
}

TEST(Buffs, ADependentBuffOnTheOtherSideOutlivesItsSourceWithoutTicking) {
    Stage s(Hero(0, 1), Hero(0, 2).life(10000));
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(2),
                                       buff(ids::kPoison, 1, 3, 0, true)),
              0);
    // Setting the life directly runs no damage action, so the clean-up that goes with a death is
    // called by hand on the next line.
    s.hero(1).setCurArmy(0);
    s.hero(1).ClearBuffByRelySrcBuff(s.fight());  // clears only its own side
    ASSERT_EQ(s.hero(2).buffList.size(), 1u);
    // Three turns match the loopmax of 3. The turns are still counted while the source is dead, so
    // the buff expires on time, yet no damage is done.
    for (int i = 0; i < 3; ++i) {
        CBuffControl::BuffLoop(s.fight(), s.hero(2));
        CBuffControl::BuffEnd(s.fight(), s.hero(2));
    }
    EXPECT_EQ(s.hero(2).CurArmy(), 10000);
    EXPECT_TRUE(s.hero(2).buffList.empty());
}

TEST(Buffs, ADependentBuffOnTheSourcesOwnSideGoesWhenTheSourceDies) {
    Stage s(Hero(0, 1), Hero(0, 2), withManyBuffs());
    // Fighter 1 gives fighter 3 (same side) a triggering buff that depends on it.
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(3), buff(701, 1, 0, 3, true)),
              0);
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_DEF), 40);
    // Two triggers out of the three allowed, so the removal has to undo by the number of triggers
    // used, not by the maximum.
    CBuffControl::BuffTrigger(s.fight(), s.hero(3), pb::Cure);
    CBuffControl::BuffTrigger(s.fight(), s.hero(3), pb::Cure);
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_ATK), 20);
    // Drops the units of the insertion and the triggers, leaving the removal alone to be compared
    // below.
    s.fight().clearStepRecord();
    s.hero(1).setCurArmy(0);
    s.hero(1).ClearBuffByRelySrcBuff(s.fight());
    EXPECT_TRUE(s.hero(3).buffList.empty());
    // The trigger effects are undone (2 triggers x 10); the add effects stay with the layer.
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_ATK), 0);
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_DEF), 40);
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 11, 3, 9701}}));
}

TEST(Buffs, TriggersStopAtTheirMaximumAndMatchTheActionType) {
    Stage s(Hero(0, 1), Hero(0, 2), withManyBuffs());
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(2), buff(701, 1, 0, 2)), 0);
    CBuffControl::BuffTrigger(s.fight(), s.hero(2), pb::Hurt);  // other type
    // Four calls against a maximum of 2: the attack stops at 20 instead of reaching 40.
    for (int i = 0; i < 4; ++i) CBuffControl::BuffTrigger(s.fight(), s.hero(2), pb::Cure);
    EXPECT_EQ(s.hero(2).buffList[0].trigger, 2);
    EXPECT_EQ(s.hero(2).GetBuffAttrValue(pb::EM_ATK), 20);
    // Used up, it stays until it expires.
    EXPECT_EQ(s.hero(2).buffList.size(), 1u);
}

TEST(Buffs, StatusTestsNeedEveryBitAndAnUnusedBuff) {
    Stage s(Hero(0, 1).atk(500), Hero(0, 2).life(100000), withManyBuffs());
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(2), buff(700, 1, 0, 1)), 0);
    EXPECT_TRUE(
        CBuffControl::BuffInStatus(s.fight(), s.hero(2), battle::E_BUFF_STATUS_CANNT_ACTION));
    EXPECT_TRUE(CBuffControl::BuffInStatus(s.fight(), s.hero(2), battle::E_BUFF_STATUS_WUDI));
    // Asking for 5 needs both bits at once, and the sum of 1 and 4 has them.
    EXPECT_TRUE(CBuffControl::BuffInStatus(s.fight(), s.hero(2), 5));
    EXPECT_FALSE(CBuffControl::BuffInStatus(s.fight(), s.hero(2), battle::E_BUFF_STATUS_SLIENT));
    // Status 5 is not exactly 4: hits are absorbed (the amount is 0) but the buff is not used up.
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    // The second hit matters: had the first used the buff up, this one would take life.
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(s.hero(2).CurArmy(), 100000);
    EXPECT_EQ(s.hero(2).buffList[0].trigger, 0);
    // A used-up buff no longer passes.
    s.hero(2).buffList[0].trigger = 1;
    EXPECT_FALSE(CBuffControl::BuffInStatus(s.fight(), s.hero(2), battle::E_BUFF_STATUS_WUDI));
}

TEST(Buffs, AUsedUpInvulnerabilityKeepsItsAddEffects) {
    // The buff is removed when used up, without undoing its add events: the defence it gave
    // stays in the buff layer until the wave ends.
    Stage s(Hero(0, 1).atk(500), Hero(0, 2).life(100000), withManyBuffs());
    // The maximum of one trigger makes a single absorbed hit enough to use the buff up.
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(2), s.hero(2), buff(702, 2, 0, 1)), 0);
    EXPECT_EQ(s.hero(2).GetBuffAttrValue(pb::EM_DEF), 40);
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_TRUE(s.hero(2).buffList.empty());
    EXPECT_EQ(s.hero(2).GetBuffAttrValue(pb::EM_DEF), 40);
    // Expiry by ticks does undo them.
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(1), s.hero(3), buff(ids::kDefBuff, 1, 1)),
              0);
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_DEF), 100);
    // One tick reaches the limit of 1, and the expiry takes the 100 defence back.
    CBuffControl::BuffLoop(s.fight(), s.hero(3));
    CBuffControl::BuffEnd(s.fight(), s.hero(3));
    EXPECT_EQ(s.hero(3).GetBuffAttrValue(pb::EM_DEF), 0);
}

TEST(Buffs, AngerSkillTurnsNeitherTickNorEndBuffs) {
    // The anger starts at the 100 that the anger skill costs, so the anger turn can be taken at
    // once.
    Stage s(Hero(0, 1).skills(ids::kCommon).anger(ids::kCommon, 100).startAnger(100).atk(1),
            Hero(0, 2).life(10000));
    ASSERT_EQ(CBuffControl::InsertBuff(s.fight(), s.hero(2), s.hero(1), buff(ids::kPoison, 2, 1)),
              0);
    battle::CSquare* src = s.fight().src_square;
    battle::CSquare* dec = s.fight().dec_square;
    // The last argument marks an anger turn. The one-tick poison would be gone after an ordinary
    // turn; here its counter stays at 0.
    EXPECT_EQ(s.hero(1).Action(s.fight(), src, dec, true), 0);
    EXPECT_EQ(s.hero(1).buffList.size(), 1u);
    EXPECT_EQ(s.hero(1).buffList[0].loop, 0);
    // The same fighter's ordinary turn then ticks the poison and ends it.
    EXPECT_EQ(s.hero(1).Action(s.fight(), src, dec, false), 0);
    EXPECT_TRUE(s.hero(1).buffList.empty());
}

}  // namespace

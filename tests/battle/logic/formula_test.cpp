// Damage, cure and hit formulas, the attribute layers and the value mask.
#include <gtest/gtest.h>

#include <climits>

#include "battle/logic/formula.h"
#include "battle/logic/square.h"
#include "test_kit.h"

namespace {

using battle::CFormulaInterface;
using battle::CSkillFunc;
using battle::CSquareHero;
namespace pb = module_fight;

struct Attrs {
    std::vector<std::pair<int32_t, int32_t>> values;
};

// Builds a hero at full life from a few attributes; those not named are 0. The pairs are written
// after the attack type, so a pair for EM_HERO_ATK_TYPE would replace atkType. Type 1 is physical
// and 2 is magic.
CSquareHero makeHero(std::initializer_list<std::pair<int32_t, int32_t>> attrs,
                     int32_t atkType = 1) {
    std::vector<int32_t> v(battle::kAttrCount, 0);
    v[pb::EM_HERO_ATK_TYPE] = atkType;
    for (auto [k, x] : attrs) v[k] = x;
    CSquareHero h;
    h.InitHeroData(v);
    h.hero_type = pb::SQUARE_HERO_COMMON;
    h.setCurArmy(v[pb::EM_LIFE_MAX]);
    return h;
}

TEST(ValueMask, RoundTripsEveryValueAndHidesIt) {
    for (int32_t v : {0, 1, -1, 42, INT32_MAX, INT32_MIN, 123456789}) {
        EXPECT_EQ(battle::CValueMask::Mask2IntValue(battle::CValueMask::IntValue2Mask(v)), v);
    }
    // The stored form must differ from the plain value, also for 0, where a mask that only
    // multiplied or shifted would leave 0 as it is.
    EXPECT_NE(battle::CValueMask::IntValue2Mask(1), 1u);
    EXPECT_NE(battle::CValueMask::IntValue2Mask(0), 0u);
    battle::CAttr attr;
    EXPECT_EQ(attr.SetAttrValue(pb::EM_ATK, 1), 1);
    EXPECT_EQ(attr.GetAttrValue(pb::EM_ATK), 1);
    // Writing 0 over 1 shows that the value is replaced, not added to.
    EXPECT_EQ(attr.SetAttrValue(pb::EM_ATK, 0), 0);
    // Keys outside the table, below or above, read as 0, and a write to one returns 0 instead of
    // the value.
    EXPECT_EQ(attr.GetAttrValue(-1), 0);
    EXPECT_EQ(attr.GetAttrValue(70), 0);
    EXPECT_EQ(attr.SetAttrValue(70, 5), 0);
}

TEST(AttributeLayers, TotalIsTheSumAndSubtractionStopsAtZero) {
    CSquareHero h = makeHero({{pb::EM_DEF, 100}});
    h.AddBuffEffectValue(pb::EM_DEF, 30);
    h.AddLogicEffectValue(pb::EM_DEF, 5);
    h.AddLogicTempEffectValue(pb::EM_DEF, 2);
    // 100 of the hero's own + 30 + 5 + 2 = 137. The passive value on the next line joins the
    // lasting 5 and the one-action 2.
    EXPECT_EQ(h.GetAttrValue(pb::EM_DEF), 137);
    EXPECT_EQ(h.GetLogicEffectValue(pb::EM_DEF), 7);
    // 30 - 50 stops at 0, so the buff layer can't eat into the hero's own 100.
    EXPECT_EQ(h.SubBuffEffectValue(pb::EM_DEF, 50), 0);
    h.ClearLogicTempData();
    // Only the one-action 2 is dropped: 100 + 0 + 5 = 105.
    EXPECT_EQ(h.GetAttrValue(pb::EM_DEF), 105);
    // The attack type is the hero's own even when a layer adds to key 58.
    h.AddBuffEffectValue(pb::EM_HERO_ATK_TYPE, 1);
    // Summed over the layers the type would be 1 + 1 = 2, which is magic.
    EXPECT_TRUE(h.IsWuliHero());
}

// One row of the table: the attributes of both sides and the expected results of the skill and the
// common formula. The name also becomes part of the test's name, so it has to stay unique after
// its odd characters are replaced.
struct DamageCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> src, des;
    int32_t srcType;
    int32_t coeff;
    int32_t breakDef;
    int32_t skill, common;
};

// gtest puts the instantiation's name in front, so these run as Table/DamageFormulas; the plain
// TESTs named DamageFormulas further down form a suite of their own.
class DamageFormulas : public testing::TestWithParam<DamageCase> {};

// Same as makeHero, but for the vectors of the table and without setting a current life, which the
// expected values here don't depend on.
CSquareHero fromPairs(const std::vector<std::pair<int32_t, int32_t>>& attrs, int32_t type) {
    std::vector<int32_t> v(battle::kAttrCount, 0);
    v[pb::EM_HERO_ATK_TYPE] = type;
    for (auto [k, x] : attrs) v[k] = x;
    CSquareHero h;
    h.InitHeroData(v);
    return h;
}

TEST_P(DamageFormulas, MatchHandComputedValues) {
    const DamageCase& c = GetParam();
    CSquareHero src = fromPairs(c.src, c.srcType);
    // The target is physical in each row. The defence is chosen by the source's type, as the magic
    // row shows: it reads magic defence on this physical target.
    CSquareHero des = fromPairs(c.des, 1);
    EXPECT_EQ(CFormulaInterface::SkillDamage(src, des, c.coeff, c.breakDef), c.skill) << c.name;
    EXPECT_EQ(CFormulaInterface::CommonDamage(src, des, c.coeff, c.breakDef), c.common) << c.name;
}

// Rates are in ten-thousandths. "plain": (1000 - 400) * 15000 / 10000 = 900. "physical": the
// defence is 200 * 1.5 = 300, so 700 is left and the magic 900 is ignored. "magic": the attack is
// 1000 + 500, the defence 500 * 0.5 = 250, so 1250. "skill and common keys apart": the skill gives
// (1000 + 100) * 2 = 2200 and the common attack (1000 + 10) * 0.5 = 505.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageFormulas,
    testing::Values(
        DamageCase{"plain", {{pb::EM_ATK, 1000}}, {{pb::EM_DEF, 400}}, 1, 15000, 0, 900, 900},
        DamageCase{"floor", {{pb::EM_ATK, 1000}}, {{pb::EM_DEF, 1200}}, 1, 10000, 500, 50, 50},
        DamageCase{
            "physical reads physical defence",
            {{pb::EM_ATK, 1000}},
            {{pb::EM_WULI_DEF, 200}, {pb::EM_WULI_DEF_ADD_RATE, 5000}, {pb::EM_FASHU_DEF, 900}},
            1,
            10000,
            0,
            700,
            700},
        DamageCase{
            "magic reads magic defence",
            {{pb::EM_ATK, 1000}, {pb::EM_FASHU_ATK, 500}},
            {{pb::EM_WULI_DEF, 900}, {pb::EM_FASHU_DEF, 500}, {pb::EM_FASHU_DEF_SUB_RATE, 5000}},
            2,
            10000,
            0,
            1250,
            1250},
        DamageCase{"skill and common keys apart",
                   {{pb::EM_ATK, 1000},
                    {pb::EM_SKILL_DAMAGE_ADD, 100},
                    {pb::EM_COMMON_DAMAGE_ADD, 10},
                    {pb::EM_SKILL_DAMAGE_ADD_RATE, 10000}},
                   {{pb::EM_BE_COMMON_DAMAGE_SUB_RATE, 5000}},
                   1,
                   10000,
                   0,
                   2200,
                   505},
        DamageCase{"second multipliers, one division",
                   {{pb::EM_ATK, 999}, {pb::EM_DAMAGE_ADD_RATE2, 3333}},
                   {{pb::EM_DAMAGE_SUB_RATE2, 3333}},
                   1,
                   10000,
                   0,
                   887,
                   887}),
    [](const testing::TestParamInfo<DamageCase>& i) {
        std::string n = i.param.name;
        // gtest allows only letters, digits and underscores in a parameter name, so spaces and
        // commas are replaced. The cast is needed because isalnum is undefined for a negative
        // char.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// The attack and defence values follow every write of a layer, read before and after it.
TEST(AttributeLayers, AttackAndDefenceFollowEveryLayerWrite) {
    // Works the attack out from the layers on the spot, to compare with what GetAtkValue returns.
    // It uses the physical keys only, so it holds only for a hero of type 1.
    const auto freshAtk = [](const CSquareHero& h) {
        return h.GetRateValue(pb::EM_WULI_ATK, pb::EM_ATK, pb::EM_WULI_ATK_ADD_RATE,
                              pb::EM_ATK_ADD_RATE, pb::EM_WULI_ATK_SUB_RATE, pb::EM_ATK_SUB_RATE);
    };
    // Both defences exist side by side on a hero, since the attacker's type decides which one is
    // read.
    const auto freshDef = [](const CSquareHero& h, bool wuli) {
        return wuli ? h.GetRateValue(pb::EM_WULI_DEF, pb::EM_DEF, pb::EM_WULI_DEF_ADD_RATE,
                                     pb::EM_DEF_ADD_RATE, pb::EM_WULI_DEF_SUB_RATE,
                                     pb::EM_DEF_SUB_RATE)
                    : h.GetRateValue(pb::EM_FASHU_DEF, pb::EM_DEF, pb::EM_FASHU_DEF_ADD_RATE,
                                     pb::EM_DEF_ADD_RATE, pb::EM_FASHU_DEF_SUB_RATE,
                                     pb::EM_DEF_SUB_RATE);
    };
    // A plain function pointer is enough for write, because none of the lambdas captures anything.
    struct Case {
        const char* what;
        void (*write)(CSquareHero&);
    };
    // One entry for each way to change a layer: buff, passive, one-action, the two clears and a
    // new hero layer. A new way to write a layer needs an entry here, or a stale attack or defence
    // after it would go unnoticed.
    const Case cases[] = {
        {"buff add", [](CSquareHero& h) { h.AddBuffEffectValue(pb::EM_ATK_ADD_RATE, 2500); }},
        {"buff sub", [](CSquareHero& h) { h.SubBuffEffectValue(pb::EM_DEF, 40); }},
        {"passive add", [](CSquareHero& h) { h.AddLogicEffectValue(pb::EM_WULI_DEF, 70); }},
        {"one-action add", [](CSquareHero& h) { h.AddLogicTempEffectValue(pb::EM_ATK, 300); }},
        {"one-action cleared",
         [](CSquareHero& h) {
             h.AddLogicTempEffectValue(pb::EM_FASHU_DEF, 90);
             // Reading between the write and the clear makes a kept value include the 90, so the
             // clear has to discard it.
             h.GetDefValue(2);
             h.ClearLogicTempData();
         }},
        {"buffs cleared",
         [](CSquareHero& h) {
             h.AddBuffEffectValue(pb::EM_ATK, 500);
             // Again a read in between, so that a kept attack would still hold the 500 after the
             // clear.
             h.GetAtkValue();
             h.ClearBuffData();
         }},
        {"hero layer anew",
         [](CSquareHero& h) {
             // Changes the type as well: the attack now comes from the magic keys and is 77, with
             // nothing left of the earlier 1000 + 200.
             std::vector<int32_t> v(battle::kAttrCount, 0);
             v[pb::EM_HERO_ATK_TYPE] = 2;
             v[pb::EM_FASHU_ATK] = 77;
             v[pb::EM_DEF] = 5;
             h.InitHeroData(v);
         }},
    };
    for (const Case& c : cases) {
        // A new hero for each case, so no write carries over into the next.
        CSquareHero h = makeHero(
            {{pb::EM_ATK, 1000}, {pb::EM_WULI_ATK, 200}, {pb::EM_DEF, 300}, {pb::EM_FASHU_DEF, 50}});
        // Read first, so that any value kept from before the write would show.
        ASSERT_EQ(h.GetAtkValue(), freshAtk(h)) << c.what;
        ASSERT_EQ(h.GetDefValue(1), freshDef(h, true)) << c.what;
        ASSERT_EQ(h.GetDefValue(2), freshDef(h, false)) << c.what;
        c.write(h);
        // The type is asked after the write, because the last case turns the hero into a magic one
        // and the physical keys would then be the wrong ones.
        const int32_t atk = h.IsWuliHero()
                                ? freshAtk(h)
                                : h.GetRateValue(pb::EM_FASHU_ATK, pb::EM_ATK,
                                                 pb::EM_FASHU_ATK_ADD_RATE, pb::EM_ATK_ADD_RATE,
                                                 pb::EM_FASHU_ATK_SUB_RATE, pb::EM_ATK_SUB_RATE);
        EXPECT_EQ(h.GetAtkValue(), atk) << c.what;
        EXPECT_EQ(h.GetDefValue(1), freshDef(h, true)) << c.what;
        EXPECT_EQ(h.GetDefValue(2), freshDef(h, false)) << c.what;
    }
}

TEST(DamageFormulas, CommonDamage2AppliesTheCoefficientToTheAttackAlone) {
    CSquareHero src = makeHero({{pb::EM_ATK, 1000}});
    CSquareHero des = makeHero({{pb::EM_DEF, 300}});
    // 1000 * 5000 / 10000 + 50 - 300 = 250
    EXPECT_EQ(CFormulaInterface::CommonDamage2(src, des, 5000, 50, 0), 250);
}

TEST(DamageFormulas, CritAndParryEffects) {
    CSquareHero src = makeHero({{pb::EM_CRIT_DAMAGE_ADD, 5000}});
    CSquareHero des = makeHero({{pb::EM_PARRY_DAMAGE_SUB, 3000}});
    CSquareHero wall = makeHero({{pb::EM_PARRY_DAMAGE_SUB, 10000}});
    // The crit adds 5000 ten-thousandths: 1000 * 1.5. The parry takes 3000 off: 1000 * 0.7. With
    // both, one is applied after the other: 1500 * 0.7 = 1050.
    EXPECT_EQ(CFormulaInterface::DamageEffect(src, des, 1000, true, false), 1500);
    EXPECT_EQ(CFormulaInterface::DamageEffect(src, des, 1000, false, true), 700);
    EXPECT_EQ(CFormulaInterface::DamageEffect(src, des, 1000, true, true), 1050);
    // A parry that takes off 100% still leaves 1 damage.
    EXPECT_EQ(CFormulaInterface::DamageEffect(src, wall, 1000, false, true), 1);
    EXPECT_EQ(CFormulaInterface::DamageEffect(src, des, 1000, false, false), 1000);
}

TEST(CureFormulas, UseAttackHealersMaximumAndDamageDealt) {
    CSquareHero healer = makeHero({{pb::EM_ATK, 1000},
                                   {pb::EM_LIFE_MAX, 20000},
                                   {pb::EM_CURE_EFFECT_ADD, 10},
                                   {pb::EM_CURE_EFFECT_ADD_RATE, 1000}});
    CSquareHero patient = makeHero({{pb::EM_LIFE_MAX, 500},
                                    {pb::EM_BE_CURED_EFFECT_ADD, 20},
                                    {pb::EM_BE_CURED_EFFECT_ADD_RATE, 1000}});
    // (1000 * 5000 / 10000 + 10 + 20) * 12000 / 10000 = 636
    EXPECT_EQ(CFormulaInterface::SkillCure(healer, patient, 5000), 636);
    // (20000 * 1000 / 10000 + 5 + 30) * 12000 / 10000 = 2442
    EXPECT_EQ(CFormulaInterface::ArmyCure(healer, patient, 1000, 5), 2442);
    // DamageCure takes the damage dealt from this field of the healer, so it must be set before
    // the call.
    healer.action_damage_ = 300;
    // (300 * 10000 / 10000 + 30) * 12000 / 10000 = 396
    EXPECT_EQ(CFormulaInterface::DamageCure(healer, patient, 10000), 396);
}

TEST(LifeMaxPercent, WholeHundredsCountAndTheAmountIsCapped) {
    CSquareHero src = makeHero({});
    struct Case {
        int32_t life, coeff, expected;
    };
    // From 100 up, only whole hundreds count and the result is capped at 10000: 150 counts as 1%,
    // so 50000 gives 500, and 5000 would give 25000 but is capped. Below 100 the coefficient is
    // used as it is, without the cap: 50000 * 99 / 10000 = 495. In the wrapping row 100000000 * 50
    // = 5000000000 becomes 705032704 in 32 bits, and a ten-thousandth of that is 70503.
    for (Case c : {Case{50000, 50, 250}, Case{50000, 150, 500}, Case{50000, 5000, 10000},
                   Case{50000, 99, 495}, Case{1000099, 100, 10000}, Case{1000000, 100, 10000},
                   Case{999999, 100, 9999},
                   // Products are 32-bit: a small coefficient's share wraps with the
                   // product; whole percents that wrapped below the maximum are capped.
                   Case{100000000, 50, 70503}, Case{2000000000, 99, 43150},
                   Case{1500000000, 300, 10000}, Case{INT32_MAX, 10000, 10000}}) {
        CSquareHero des = makeHero({{pb::EM_LIFE_MAX, c.life}});
        EXPECT_EQ(CFormulaInterface::LifeMaxPercent(src, des, c.coeff), c.expected)
            << c.life << " x " << c.coeff;
    }
}

TEST(RandomTests, DrawOnlyWhereTheRulesAskAndCompareAsTheyAsk) {
    // The number of draws is checked along with the result: a draw too many or too few would shift
    // each later random result of a battle, even where this outcome is right.
    struct Case {
        const char* what;
        int32_t value;               // the rating difference of the test
        std::vector<int32_t> draws;  // scripted draws
        bool expected;
        int expectedDraws;
    };
    // The rating belongs to the source for crit and hit, but to the target for parry; the other
    // side has 0, so the difference is the value given.
    auto crit = [](int32_t c, kit::ScriptedRandom& r) {
        CSquareHero s = makeHero({{pb::EM_CRIT_RATING, c}});
        CSquareHero d = makeHero({});
        return CSkillFunc::SkillIsCrit(s, d, 0, r);
    };
    auto parry = [](int32_t p, kit::ScriptedRandom& r) {
        CSquareHero s = makeHero({});
        CSquareHero d = makeHero({{pb::EM_PARRY_RATING, p}});
        return CSkillFunc::IsBroken(s, d, r);
    };
    auto hit = [](int32_t h, kit::ScriptedRandom& r) {
        CSquareHero s = makeHero({{pb::EM_HIT_RATING, h}});
        CSquareHero d = makeHero({});
        return CSkillFunc::IsHit(s, d, r);
    };
    using Fn = bool (*)(int32_t, kit::ScriptedRandom&);
    struct Row {
        Fn fn;
        Case c;
    };
    // The rows sit on the edges. A crit rating of 9000 counts as 8000: a draw of 8000 crits and
    // 8001 doesn't, though it is below 9000. The draw has to be at most the rate, so a hit value
    // of 0 still hits on a draw of 0, while crit and parry at 0 fail without drawing.
    const std::vector<Row> rows = {
        {crit, {"crit 0 never and no draw", 0, {}, false, 0}},
        {crit, {"crit capped at 8000, hit", 9000, {8000}, true, 1}},
        {crit, {"crit capped at 8000, miss", 9000, {8001}, false, 1}},
        {crit, {"crit 1 hits on 1", 1, {1}, true, 1}},
        {parry, {"parry below 1 no draw", 0, {}, false, 0}},
        {parry, {"parry above 9999 without draw", 10000, {}, true, 0}},
        {parry, {"parry p >= r", 5000, {5000}, true, 1}},
        {parry, {"parry p < r", 5000, {5001}, false, 1}},
        {hit, {"hit below 0 misses without draw", -1, {}, false, 0}},
        {hit, {"hit 0 on draw 0", 0, {0}, true, 1}},
        {hit, {"hit 0 misses on 1", 0, {1}, false, 1}},
        {hit, {"hit 9999 always", 9999, {9999}, true, 1}},
    };
    for (const Row& row : rows) {
        // A new script for each row, so that the draws counted belong to that row alone.
        kit::ScriptedRandom r;
        r.push(std::initializer_list<int32_t>{});
        for (int32_t d : row.c.draws) r.push({d});
        EXPECT_EQ(row.fn(row.c.value, r), row.c.expected) << row.c.what;
        EXPECT_EQ(r.draws(), row.c.expectedDraws) << row.c.what;
        // Each draw must ask for 0 to 10000, the scale of the rates it is compared with.
        for (auto [lo, hi] : r.calls()) EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 10000));
    }
}

TEST(DamageFormulas, ExtremeValuesStayDefined) {
    // Sums and products at the edges of 32 bits run through every formula; the sanitizers
    // report any signed overflow.
    const std::initializer_list<std::pair<int32_t, int32_t>> huge = {
        {pb::EM_ATK, INT32_MAX},
        {pb::EM_WULI_ATK, INT32_MAX},
        {pb::EM_ATK_ADD_RATE, INT32_MAX},
        {pb::EM_DAMAGE_ADD_RATE, INT32_MAX},
        {pb::EM_SKILL_DAMAGE_ADD_RATE, INT32_MAX},
        {pb::EM_DAMAGE_ADD_RATE2, INT32_MAX},
        {pb::EM_CRIT_DAMAGE_ADD, INT32_MAX},
        {pb::EM_LIFE_MAX, INT32_MAX},
        {pb::EM_CURE_EFFECT_ADD, INT32_MAX},
        {pb::EM_SKILL_DAMAGE_ADD, INT32_MAX}};
    CSquareHero a = makeHero(huge);
    // The opposite extremes: subtracting a defence of INT32_MIN or adding to a rate of INT32_MAX
    // leaves the 32-bit range. makeHero also gives this hero a negative current life.
    CSquareHero b = makeHero({{pb::EM_DEF, INT32_MIN},
                              {pb::EM_BE_DAMAGE_ADD_RATE, INT32_MAX},
                              {pb::EM_LIFE_MAX, INT32_MIN}});
    // Pushes the attack past 32 bits in the sum of the layers, before any formula has multiplied
    // it.
    a.AddBuffEffectValue(pb::EM_ATK, INT32_MAX);
    a.action_damage_ = INT32_MAX;
    // The results are cast to void because they don't matter here, only that working them out is
    // defined. Both heroes take the attacking side at least once, so the extremes come in from
    // either end.
    for (int32_t coeff : {INT32_MIN, -1, 0, 1, 10000, INT32_MAX}) {
        (void)CFormulaInterface::SkillDamage(a, b, coeff, INT32_MAX);
        (void)CFormulaInterface::CommonDamage(b, a, coeff, INT32_MIN);
        (void)CFormulaInterface::CommonDamage2(a, b, coeff, INT32_MAX, INT32_MAX);
        (void)CFormulaInterface::DamageEffect(a, b, INT32_MAX, true, true);
        (void)CFormulaInterface::SkillCure(a, b, coeff);
        (void)CFormulaInterface::ArmyCure(a, b, coeff, INT32_MAX);
        (void)CFormulaInterface::DamageCure(a, b, coeff);
        (void)CFormulaInterface::LifeMaxPercent(a, b, coeff);
        (void)CFormulaInterface::LifeMaxPercent(b, a, coeff);
    }
    // Even after wrapping, an ordinary coefficient must give at least 1 damage.
    EXPECT_GE(CFormulaInterface::SkillDamage(a, b, 10000, 0), 1);
}

}  // namespace

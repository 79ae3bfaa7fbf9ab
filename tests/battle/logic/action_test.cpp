// Skill effect actions applied between two fighters of a started wave: amounts, units in order,
// draws, and the guards for dead fighters.
#include <gtest/gtest.h>

#include "battle/logic/action.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/square.h"
#include "engine/log.h"
#include "test_kit.h"

namespace {

using battle::CAction;
using battle::CSquareHero;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
using kit::Unit;
namespace ids = kit::ids;
namespace pb = module_fight;
using nlohmann::json;

using kit::Stage;

// Coefficients count in ten-thousandths and the last argument of apply picks one by position: 1000
// * 12000 / 10000 = 1200, then 800. Position 2 is past the list, and its zero amount writes no
// unit at all.
TEST(Actions, SkillDamage2TakesTheCoefficientOfThePosition) {
    Stage s(Hero(0, 1).atk(1000), Hero(0, 2).life(100000));
    const json a = kit::action("skill_damage2", {{"coeff", {12000, 8000}}, {"crit", 0}});
    s.apply(a, 1, 2, 0);
    s.apply(a, 1, 2, 1);
    s.apply(a, 1, 2, 2);  // no coefficient: the formula gives 0, the floor (0 here) applies
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1003, 2, 1200}, {0, 1003, 2, 800}}));
}

// With 10000 maximum life a twentieth is 500. A hit of exactly 500 gives no anger, 600 gives 5 and
// 1000 gives 10. A maximum of 0 gives none either, so the share of life must not be computed by
// dividing by it.
TEST(Actions, AngerFromDamageTakenNeedsMoreThanATwentiethOfLife) {
    struct Case {
        int32_t damage, lifeMax, back;
        int32_t anger;
    };
    for (Case c : {Case{600, 10000, 5, 5}, Case{500, 10000, 5, 0}, Case{1000, 10000, 5, 10},
                   Case{600, 0, 5, 0}}) {
        Hero target = Hero(0, 2).life(100000).attr(pb::EM_BE_DAMAGE_ANGER_BACK, c.back);
        if (c.lifeMax > 0) {
            target.lifeMax(c.lifeMax);
        } else {
            target.attr(pb::EM_LIFE_MAX, 0);
        }
        // A coefficient of 10000 deals the attack value unchanged, so the case's damage is simply
        // set as the attack.
        Stage s(Hero(0, 1).atk(c.damage), target);
        s.apply(kit::action("common_damage", {{"coeff", 10000}}));
        EXPECT_EQ(s.hero(2).Anger(), c.anger) << c.damage << "/" << c.lifeMax;
        const auto u = s.units();
        // The anger unit, 1006, comes after the hurt unit, so it must be the last one written or
        // be absent.
        const bool angerUnit = !u.empty() && u.back().actionId == 1006;
        EXPECT_EQ(angerUnit, c.anger > 0);
    }
}

TEST(Actions, KillingAndCriticalParriedHitsWriteTheirUnitsInOrder) {
    // The hit is larger than the 300 life left. Life stops at 0, yet the hurt unit and the
    // attacker's Damage() both carry the full 500.
    Stage kill(Hero(0, 1).atk(500),
               Hero(0, 2).life(300).lifeMax(10000).attr(pb::EM_BE_DAMAGE_ANGER_BACK, 5));
    kill.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(kill.units(), (std::vector<Unit>{{0, 1003, 2, 500}, {0, 13, 1, 0}, {0, 4, 2, 0}}));
    EXPECT_EQ(kill.hero(2).CurArmy(), 0);
    EXPECT_EQ(kill.hero(1).Damage(), 500);

    // Hitting the dead fighter again changes nothing and writes nothing, but a full damage
    // sequence still makes its critical and parry draws, as the server's does.
    kill.e.random.resetCount();
    // A rating of 0 makes no draw, so both get a small rating to make the two draws visible.
    kill.hero(1).AddBuffEffectValue(pb::EM_CRIT_RATING, 10);
    kill.hero(2).AddBuffEffectValue(pb::EM_PARRY_RATING, 10);
    kill.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(kill.e.random.draws(), 2);
    kill.apply(kit::action("army_damage", {{"is_self", 0}, {"damage", 10}}));
    kill.apply(kit::action("death_damage"));
    // Still the three units of the kill: neither the repeated hit nor the two plain actions add
    // any.
    EXPECT_EQ(kill.units().size(), 3u);
    EXPECT_EQ(kill.e.random.draws(), 2);
    EXPECT_EQ(kill.hero(1).Damage(), 500);
    // The death is counted once, however often the dead fighter is hit.
    EXPECT_EQ(kill.e.manager->decHeroDieCount(), 1);

    // The critical bonus of 10000 doubles 1000 to 2000 and the parry then takes half, leaving
    // 1000. Applying both to the base amount instead would give 1500. The two marks come before
    // the hurt unit.
    Stage cp(Hero(0, 1).atk(1000).attr(pb::EM_CRIT_RATING, 10).attr(pb::EM_CRIT_DAMAGE_ADD, 10000),
             Hero(0, 2)
                 .life(100000)
                 .attr(pb::EM_PARRY_RATING, 10000)
                 .attr(pb::EM_PARRY_DAMAGE_SUB, 5000));
    cp.e.random.push({0});  // the critical draw; the parry (rating 10000) draws nothing
    cp.apply(kit::action("skill_damage", {{"coeff", 10000}, {"crit", 0}}));
    EXPECT_EQ(cp.units(),
              (std::vector<Unit>{{0, 1012, 2, 0}, {0, 1008, 2, 0}, {0, 1003, 2, 1000}}));
    EXPECT_EQ(cp.e.random.draws(), 1);
}

TEST(Actions, InvulnerabilityAbsorbsHitsFromTheOtherSideOnly) {
    Stage s(Hero(0, 1).atk(1000), Hero(0, 2).life(100000));
    // Two uses, inserted by the target's own side.
    s.apply(
        kit::action("insert_buff",
                    {{"buff_id", ids::kWudi}, {"loop", 0}, {"possible", 10000}, {"trigger", 2}}),
        2, 2);
    // Inserting the buff wrote units and may have drawn; both are dropped so that the checks below
    // see the hits alone.
    s.e.manager->logic().clearStepRecord();
    s.e.random.resetCount();
    const json hit = kit::action("common_damage", {{"coeff", 10000}});
    s.apply(hit);
    s.apply(hit);
    // Each absorbed hit writes unit 24. The second one uses up the buff, so unit 11 follows it and
    // the third hit lands in full.
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 24, 2, 9504}, {0, 24, 2, 9504}, {0, 11, 2, 9504}}));
    EXPECT_EQ(s.hero(2).CurArmy(), 100000);
    // The draws still happen although the amount is 0 (crit and parry at rating 0 draw none).
    EXPECT_EQ(s.e.random.draws(), 0);
    s.apply(hit);
    EXPECT_EQ(s.hero(2).CurArmy(), 99000);
    EXPECT_TRUE(s.hero(2).buffList.empty());
}

// In order: 20000 * 500 / 10000 + 100 = 1100; half of fighter 1's 20000 = 10000; 5000, which is
// one percent of fighter 2's 500000 and not the 7500 that 150 ten-thousandths would give; and 0.
// Together they take 16100.
TEST(Actions, PlainDamageAmounts) {
    Stage s(Hero(0, 1).life(20000), Hero(0, 2).life(500000));
    s.apply(kit::action("army_damage", {{"is_self", 1}, {"coeff", 500}, {"damage", 100}}));
    s.apply(kit::action("buff_curarmy_damage", {{"coeff", 5000}}));
    s.apply(kit::action("life_max_percent_damage", {{"coeff", 150}}));
    s.apply(kit::action("buff_damage", {{"is_self", 0}, {"damage", 0}}));
    // Each writes Hurt, also for 0.
    EXPECT_EQ(s.units(),
              (std::vector<Unit>{
                  {0, 1003, 2, 1100}, {0, 1003, 2, 10000}, {0, 1003, 2, 5000}, {0, 1003, 2, 0}}));
    EXPECT_EQ(s.hero(2).CurArmy(), 500000 - 16100);
}

// Source type 2 turns the hurt unit from 1003 into 2003, while 13 and 4 keep their ids. Here those
// two carry the other fighter's number; after a common_damage kill they carry 0.
TEST(Actions, PlainDamageKillNamesTheOpponents) {
    Stage s(Hero(0, 1), Hero(0, 2).life(50));
    s.apply(kit::action("army_damage", {{"is_self", 0}, {"damage", 80}}, 2));
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 2003, 2, 80}, {0, 13, 1, 2}, {0, 4, 2, 1}}));
}

// Anger stays within 0 and 100: 20 - 30 ends at 0, and 100 + 5 stays at 100. The sign of
// add_anger's value is dropped, so -40 adds 40. The units carry the resulting anger, not the
// change.
TEST(Actions, AngerActions) {
    Stage s(Hero(0, 1), Hero(0, 2).startAnger(20));
    s.apply(kit::action("sub_anger", {{"anger", 30}}));
    EXPECT_EQ(s.hero(2).Anger(), 0);
    s.apply(kit::action("add_anger", {{"anger", -40}}));
    EXPECT_EQ(s.hero(2).Anger(), 40);
    s.hero(2).setAnger(100);
    s.apply(kit::action("add_anger", {{"anger", 5}}));
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1007, 2, 0}, {0, 1006, 2, 40}, {0, 1006, 2, 100}}));
}

// These actions change damage that is about to be dealt, before it touches any life. The effect
// counts in ten-thousandths: -2500 leaves 675 of 900, and -20000 stops at 0 instead of turning
// negative.
TEST(Actions, PendingDamageScaling) {
    struct Case {
        const char* actype;
        int32_t effect;
        int32_t pending;
        int32_t remaining;
        int32_t reflected;  // to the attacker, -1 when the action does not reflect
    };
    // 16777217 is the first whole number a 32-bit float cannot hold. Exact arithmetic would leave
    // 16775539; the expected 16775538 is what float arithmetic yields, so switching to integers or
    // doubles would change results.
    for (Case c :
         {Case{"effect_damage", -10000, 900, 0, -1}, Case{"effect_damage", -2500, 900, 675, -1},
          Case{"effect_damage", -20000, 900, 0, -1},
          Case{"effect_damage", -1, 16777217, 16775538, -1},
          Case{"effect_damage_ft", -3000, 50000, 35000, 10000},
          Case{"effect_damage_ft", -10000, 50000, 0, 50000},
          Case{"effect_damage_ft", -1000, 5, 4, 1}, Case{"effect_damage_ft", 0, 5, 5, -1}}) {
        Stage s(Hero(0, 1).life(100000), Hero(0, 2).life(100000));
        s.hero(2).action_will_damage_ = c.pending;
        json param = {{"effect_damage", c.effect}};
        if (std::string(c.actype) == "effect_damage") param["fight_action"] = 0;
        // Run as the target's before-event: src is the fighter about to be hurt.
        s.apply(kit::action(c.actype, param), 2, 1);
        EXPECT_EQ(s.hero(2).action_will_damage_, c.remaining) << c.actype << " " << c.effect;
        if (c.reflected >= 0) {
            EXPECT_EQ(s.hero(1).CurArmy(), 100000 - c.reflected);
            EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1003, 1, c.reflected}}));
        } else {
            EXPECT_EQ(s.hero(1).CurArmy(), 100000);
        }
    }
    Stage s(Hero(0, 1), Hero(0, 2));
    // The amount the source is about to deal is a separate field, and a positive effect raises it:
    // 1000 + 50% = 1500.
    s.hero(1).action_will_mkdamage_ = 1000;
    s.apply(kit::action("effect_makedamage", {{"damage_effect", 5000}}), 1, 2);
    EXPECT_EQ(s.hero(1).action_will_mkdamage_, 1500);
    // The configured code is written on the fighter about to be hurt.
    s.apply(kit::action("effect_damage", {{"fight_action", pb::Jianzhen}, {"effect_damage", 0}}), 2,
            1);
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1016, 2, 0}}));
}

// The comparisons differ. insert_buff needs a draw below its chance, so 4999 passes at 5000 and
// 5000 fails. double_attack also accepts an equal draw, so 3000 passes at 3000, but a chance of 0
// fails even on a draw of 0.
TEST(Actions, ChancesAlwaysDraw) {
    struct Case {
        const char* actype;
        json param;
        int32_t draw;
        bool effect;
    };
    const std::vector<Case> cases = {
        {"insert_buff", {{"buff_id", ids::kStun}, {"loop", 1}, {"possible", 10000}}, 9999, true},
        {"insert_buff", {{"buff_id", ids::kStun}, {"loop", 1}, {"possible", 0}}, 0, false},
        {"insert_buff", {{"buff_id", ids::kStun}, {"loop", 1}, {"possible", 5000}}, 4999, true},
        {"insert_buff", {{"buff_id", ids::kStun}, {"loop", 1}, {"possible", 5000}}, 5000, false},
        {"double_attack", {{"rand", 0}}, 0, false},
        {"double_attack", {{"rand", 10000}}, 9999, true},
        {"double_attack", {{"rand", 3000}}, 3000, true},
        {"double_attack", {{"rand", 3000}}, 3001, false},
    };
    for (const Case& c : cases) {
        Stage s(Hero(0, 1).skills(ids::kStunSkill), Hero(0, 2));
        // The parameters of double_attack name no skill, so the skill in use is set on the fighter
        // first.
        s.hero(1).action_use_skill_id_ = ids::kStunSkill;
        s.e.random.setFallback(std::nullopt);
        s.e.random.push({c.draw});
        if (std::string(c.actype) == "double_attack") s.e.random.push({0, 0});  // hit, buff
        s.apply(kit::action(c.actype, c.param));
        EXPECT_EQ(!s.units().empty(), c.effect) << c.actype << " " << c.param.dump();
        // Counts the prepared numbers left over. The chance draw is used up even at 0 or 10000,
        // which keeps the random sequence in step; a failed double_attack leaves its two further
        // numbers untouched.
        EXPECT_EQ(s.e.random.pending(),
                  c.effect ? 0u : (std::string(c.actype) == "double_attack" ? 2u : 0u));
    }
}

// Fighter 1 has lost 75 percent of its life, which holds seven full steps of 10, so 7 * 50 = 350.
// With a max of 100 the same sum is cut to 100.
TEST(Actions, LogicAttributes) {
    Stage s(Hero(0, 1).life(250).lifeMax(1000), Hero(0, 2));
    s.apply(kit::action("logic_damage_attr", {{"key", pb::EM_ATK}, {"value", 50}, {"per", 10}}), 1,
            1);
    EXPECT_EQ(s.hero(1).GetLogicTempEffectValue(pb::EM_ATK), 350);
    s.apply(kit::action("logic_damage_attr",
                        {{"key", pb::EM_DEF}, {"value", 50}, {"per", 10}, {"max", 100}}),
            1, 1);
    EXPECT_EQ(s.hero(1).GetLogicTempEffectValue(pb::EM_DEF), 100);
    s.apply(kit::action("logic_attr", {{"key", pb::EM_DEF}, {"value", 7}}), 1, 2);
    EXPECT_EQ(s.hero(2).GetLogicPersistentValue(pb::EM_DEF), 7);
    // One dead fighter: the call with is_self 1 counts it and gives 30 * 1, while the call with
    // is_self 0 counts none and leaves the 30 as it was.
    s.hero(3).setCurArmy(0);
    s.apply(kit::action("logic_death_attr",
                        {{"key", pb::EM_ATK}, {"value", 30}, {"per", 1}, {"is_self", 1}}),
            1, 2);
    EXPECT_EQ(s.hero(2).GetLogicTempEffectValue(pb::EM_ATK), 30);
    s.apply(kit::action("logic_death_attr",
                        {{"key", pb::EM_ATK}, {"value", 30}, {"per", 1}, {"is_self", 0}}),
            1, 2);
    EXPECT_EQ(s.hero(2).GetLogicTempEffectValue(pb::EM_ATK), 30);
}

// Revival is the one way back from 0 life, here to half of the maximum of 2000. A cure stops at
// the maximum: 500 + 1000 ends at 1000, and action_cure_ keeps the 500 really gained while the
// unit shows the full 1000.
TEST(Actions, CuresAndRevival) {
    Stage s(Hero(0, 1).atk(1000).life(500).lifeMax(1000), Hero(0, 2).life(0).lifeMax(2000));
    s.apply(kit::action("skill_cure", {{"coeff", 10000}}), 1, 2);  // dead: nothing
    EXPECT_TRUE(s.units().empty());
    s.apply(kit::action("relive", {{"coeff", 5000}}), 1, 2);
    EXPECT_EQ(s.hero(2).CurArmy(), 1000);
    s.apply(kit::action("skill_cure", {{"coeff", 10000}}), 1, 1);
    EXPECT_EQ(s.hero(1).CurArmy(), 1000);
    EXPECT_EQ(s.hero(1).action_cure_, 500);
    // A cure of 0 writes no unit, unlike buff_damage, which writes one for 0.
    s.apply(kit::action("fixed_cure", {{"value", 0}}), 1, 2);
    s.apply(kit::action("life_max_percent_cure", {{"coeff", 20}}), 1, 2);
    EXPECT_EQ(s.hero(2).CurArmy(), 1004);
    EXPECT_EQ(s.units(),
              (std::vector<Unit>{{0, 1014, 2, 1000}, {0, 1005, 1, 1000}, {0, 1005, 2, 4}}));
}

// 400 * 20000 / 10000 + 10 = 810, cut to the 400 dealt, so life goes from 100 to 500. With no
// damage dealt nothing is cured, not even the fixed 10.
TEST(Actions, DamageFixedCureIsLimitedByTheDamageDealt) {
    Stage s(Hero(0, 1).life(100).lifeMax(10000), Hero(0, 2));
    s.hero(1).action_damage_ = 400;
    s.apply(
        kit::action("damage_fixed_cure", {{"coeff", 20000}, {"value", 10}, {"limit_by_damage", 1}}),
        1, 1);
    EXPECT_EQ(s.hero(1).CurArmy(), 500);
    s.hero(1).action_damage_ = 0;
    s.apply(kit::action("damage_fixed_cure", {{"coeff", 20000}, {"value", 10}}), 1, 1);
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1005, 1, 400}}));
}

// The counter deals 100 + 200 * 5000 / 10000 = 200. Its opening units come before the hurt, and
// against a dead fighter the whole section is left out, so the count stays at 4.
TEST(Actions, CounterAttackWritesItsOwnSection) {
    Stage s(Hero(0, 1).life(1000), Hero(0, 2).atk(200).life(1000));
    s.apply(kit::action("fanji_damage", {{"value", 100}, {"coeff", 5000}}), 2, 1);
    EXPECT_EQ(s.units(),
              (std::vector<Unit>{
                  {0, 1001, 2, 20600}, {0, 1002, 1, 0}, {0, 1018, 2, 200}, {0, 1003, 1, 200}}));
    s.hero(1).setCurArmy(0);
    s.apply(kit::action("fanji_damage", {{"value", 100}}), 2, 1);
    EXPECT_EQ(s.units().size(), 4u);
}

TEST(Actions, ShowMarksFollowTheSourceTypeDefaultsAndTheAfterStepSwitch) {
    Stage s(Hero(0, 1), Hero(0, 2).life(100000));
    // Written by hand to leave the source type out; it then counts as type 1 and the hurt unit is
    // 1003.
    json noType = {{"actype", "army_damage"}, {"param", {{"is_self", 0}, {"damage", 1}}}};
    s.apply(noType);
    json marks = kit::action("army_damage", {{"is_self", 0}, {"damage", 1}}, 2, 70, 80);
    s.apply(marks);
    // With the switch off the damage is still dealt and written; only the two show marks, unit 22
    // for source and target, are left out.
    s.fight().add_action_show_ = false;
    s.apply(marks);
    s.fight().add_action_show_ = true;
    EXPECT_EQ(
        s.units(),
        (std::vector<Unit>{
            {0, 1003, 2, 1}, {0, 22, 1, 70}, {0, 22, 2, 80}, {0, 2003, 2, 1}, {0, 2003, 2, 1}}));
}

// Fields are read in the order src_type, src_show_id, des_show_id. The type takes effect only when
// all three are there, but a show id read before the gap is kept: the second case has type 1 and
// still shows 5. A value of the wrong kind counts as missing.
TEST(Actions, SourceTypeReadingStopsAtTheFirstMissingField) {
    struct Case {
        json fields;
        int32_t type, srcShow, desShow;
    };
    const std::vector<Case> cases = {
        {{{"src_type", 2}, {"src_show_id", 5}, {"des_show_id", 6}}, 2, 5, 6},
        {{{"src_type", 2}, {"src_show_id", 5}}, 1, 5, 0},
        {{{"src_type", 2}, {"des_show_id", 6}}, 1, 0, 0},
        {{{"src_show_id", 5}, {"des_show_id", 6}}, 1, 0, 0},
        {{{"src_type", "x"}, {"src_show_id", 5}, {"des_show_id", 6}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        json a = {{"actype", "fixed_cure"}, {"param", {{"value", 1}}}};
        // The fields belong beside actype at the top level, not inside param.
        a.update(c.fields);
        auto action = CAction::CreateAction(a, pb::E_BUFF_TPL);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->GetActionSourceType(), c.type) << c.fields.dump();
        EXPECT_EQ(action->GetSkillTplType(), 2);
        EXPECT_EQ(action->srcShowId(), c.srcShow) << c.fields.dump();
        EXPECT_EQ(action->desShowId(), c.desShow) << c.fields.dump();
    }
}

// A refused action comes back empty, so callers must check the result before using it. The log
// names the culprit: the unknown type, the absent parameter or the attribute key. death_damage and
// relive are accepted without any param.
TEST(Actions, MalformedActionsAreRefusedWithADiagnostic) {
    engine::LogCapture capture;
    EXPECT_FALSE(CAction::CreateAction(kit::action("no_such_action"), 1));
    EXPECT_TRUE(
        capture.contains(engine::LogLevel::Error, "cannt find match actio type no_such_action"));
    EXPECT_FALSE(CAction::CreateAction(kit::action("skill_damage", {{"coeff", 1}}), 1));
    EXPECT_TRUE(capture.contains("\"crit\""));
    EXPECT_FALSE(CAction::CreateAction(kit::action("buff_attr", {{"key", 70}, {"value", 1}}), 1));
    EXPECT_TRUE(capture.contains("attribute key 70"));
    EXPECT_FALSE(CAction::CreateAction(json::array(), 1));
    EXPECT_TRUE(CAction::CreateAction(json{{"actype", "death_damage"}}, 1));
    EXPECT_TRUE(CAction::CreateAction(json{{"actype", "relive"}}, 1));
}

}  // namespace

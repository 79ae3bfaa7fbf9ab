// Passive skills: registration per wave, fire limits, chances, conditions, the revival entry and
// the five event kinds inside whole steps.
#include <gtest/gtest.h>

#include "battle/logic/passive.h"
#include "battle/logic/square.h"
#include "engine/log.h"
#include "test_kit.h"

namespace {

using battle::CPassiveAction;
using battle::Ret;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
using kit::Stage;
using kit::Unit;
namespace ids = kit::ids;
namespace pb = module_fight;
using nlohmann::json;

// A passive whose every firing heals its owner by 1 (a visible, harmless effect).
json healSelf() {
    return kit::group("skill_target_self", {kit::action("fixed_cure", {{"value", 1}})});
}

TEST(Passives, ChancesAndFireLimits) {
    struct Case {
        int32_t rand, fireLimit;
        std::vector<int32_t> draws;
        int expectedFires;
        int expectedDraws;
    };
    for (Case c :
         {Case{0, 0, {}, 3, 0}, Case{10000, 0, {}, 3, 0}, Case{1, 0, {1, 2, 0}, 2, 3},
          Case{3000, 0, {3000, 3001, 9999}, 1, 3}, Case{0, 1, {}, 1, 0}, Case{-5, 2, {}, 2, 0}}) {
        auto lines = kit::canonicalLines();
        lines.push_back(kit::passiveLine(
            900, {.every = {kit::passiveAction({healSelf()}, c.fireLimit, 0, c.rand)}}));
        Stage s(Hero(0, 1).life(100).lifeMax(1000).passive(900), Hero(0, 2), lines);
        s.e.random.setFallback(std::nullopt);
        for (int32_t d : c.draws) s.e.random.push({d});
        battle::CSquareHero& owner = s.hero(1);
        for (int i = 0; i < 3; ++i) owner.hero_logic_mgr.HeroEveryEvent(s.fight(), owner, &owner);
        EXPECT_EQ(owner.CurArmy(), 100 + c.expectedFires) << c.rand << "/" << c.fireLimit;
        EXPECT_EQ(s.e.random.draws(), c.expectedDraws) << c.rand;
    }
}

TEST(Passives, TheFireCountRisesAfterTheFiring) {
    // The attacker's before-damage passive (once a wave, one in two) hits again when it fires;
    // that hit raises the same event, which still sees the count at 0 and draws its chance.
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(
        908,
        {.before = {kit::passiveAction(
             {json{{"action", {kit::action("common_damage", {{"coeff", 10000}})}}, {"dodge", 0}}},
             1, pb::MakeHurt, 5000)}}));
    Stage s(Hero(0, 1).atk(100).passive(908), Hero(0, 2).life(100000), lines);
    s.e.random.setFallback(std::nullopt);
    s.e.random.push({0, 9999});  // the outer firing passes, the inner one fails its chance
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(s.e.random.draws(), 2);
    EXPECT_EQ(s.hero(2).CurArmy(), 100000 - 200);
    // The entry fired once: a further hit no longer tries it.
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(s.e.random.draws(), 2);
}

// A source fighter at half life carrying passive 901 against two waves of one weak fighter.
pb::PBFightReport healerAgainstTwoWaves() {
    return ReportBuilder()
        .src(Square{Hero(0, 1).life(500).lifeMax(1000).atk(1000).skills(ids::kCommon).passive(901)}
                 .withPower(9))
        .dec(Square{Hero(0, 2).life(10)})
        .dec(Square{Hero(0, 3).life(10)})
        .wave(0, 0)
        .wave(0, 1)
        .build();
}

TEST(Passives, FireCountsStartAgainEveryWave) {
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(901, {.every = {kit::passiveAction({healSelf()}, 1)}}));
    kit::Engine e(lines);
    e.random.setFallback(0);
    const auto report = healerAgainstTwoWaves();
    e.manager->InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    e.runWave();
    EXPECT_EQ(e.manager->srcSquares()[0]->GetSquareHero(0)->CurArmy(), 501);
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    e.runWave();
    EXPECT_EQ(e.manager->srcSquares()[0]->GetSquareHero(0)->CurArmy(), 502);
}

// A wave takes the entries of the store as it stands when the wave starts: a store loaded
// again after the battle was read (before its first wave or between waves) gives the new
// templates, never the ones the fighters were read with.
TEST(Passives, AWaveTakesTheEntriesOfTheStoreAsItIsThen) {
    const auto healBy = [](int32_t value) {
        auto lines = kit::canonicalLines();
        lines.push_back(kit::passiveLine(
            901, {.every = {kit::passiveAction(
                      {kit::group("skill_target_self",
                                  {kit::action("fixed_cure", {{"value", value}})})})}}));
        return lines;
    };
    kit::Engine e(healBy(1));
    e.random.setFallback(0);
    const auto report = healerAgainstTwoWaves();
    e.manager->InitFightMsg(report);
    e.skills.OnJsonLoadSkill(healBy(4));
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    e.runWave();
    const battle::CSquareHero& hero = *e.manager->srcSquares()[0]->GetSquareHero(0);
    EXPECT_EQ(hero.CurArmy(), 504);
    e.skills.OnJsonLoadSkill(healBy(20));
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    e.runWave();
    EXPECT_EQ(hero.CurArmy(), 524);
    // A passive gone from the store leaves its fighter without the entry.
    e.skills.OnJsonLoadSkill(kit::canonicalLines());
    e.manager->InitFightMsg(report);
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    EXPECT_EQ(e.manager->srcSquares()[0]->GetSquareHero(0)->hero_logic_mgr.entryCount(), 0u);
}

TEST(Passives, ConditionsAreTestedBeforeTheDrawAndAreFalseWithoutTheOtherFighter) {
    struct Case {
        const char* check;
        bool withOther;
        bool fires;
    };
    for (Case c : {Case{"army_large", true, true}, Case{"army_large", false, false},
                   Case{"army_less", true, false}, Case{"target_is_female", true, true},
                   Case{"target_is_female", false, false}, Case{"target_is_male", true, false},
                   Case{"no_such_check", false, true}}) {
        auto lines = kit::canonicalLines();
        lines.push_back(kit::passiveLine(
            902, {.loop = {kit::passiveAction({healSelf()}, 0, 0, 5000, c.check)}}));
        Stage s(Hero(0, 1).life(900).lifeMax(1000).passive(902), Hero(0, 2).life(100).sexOf(2),
                lines);
        s.e.random.setFallback(std::nullopt);
        if (c.fires) s.e.random.push({0});
        battle::CSquareHero& owner = s.hero(1);
        owner.hero_logic_mgr.HeroActioneEvent(s.fight(), owner, c.withOther ? &s.hero(2) : nullptr);
        EXPECT_EQ(owner.CurArmy(), c.fires ? 901 : 900) << c.check << " " << c.withOther;
        EXPECT_EQ(s.e.random.draws(), c.fires ? 1 : 0) << c.check;
    }
}

TEST(Passives, ConditionTable) {
    Stage s(Hero(0, 1).lifeMax(10009), Hero(0, 2).sexOf(1).id(300150));
    battle::CSquareHero& h = s.hero(1);
    battle::CSquareHero& o = s.hero(2);
    const battle::CFightLogic& f = s.fight();
    for (auto [id, comm, anger] :
         std::vector<std::tuple<int32_t, bool, bool>>{{20000, false, false},
                                                      {0, false, false},
                                                      {20001, true, false},
                                                      {19999, false, true},
                                                      {1, false, true}}) {
        h.action_use_skill_id_ = id;
        EXPECT_EQ(CPassiveAction::SkillIsComm(f, h, nullptr), comm) << id;
        EXPECT_EQ(CPassiveAction::SkillIsAnger(f, h, nullptr), anger) << id;
    }
    h.action_will_damage_ = 1000;
    EXPECT_TRUE(CPassiveAction::DamageBigArmy2(f, h, nullptr));
    h.action_will_damage_ = 999;
    EXPECT_FALSE(CPassiveAction::DamageBigArmy2(f, h, nullptr));
    h.action_will_damage_ = h.CurArmy();
    EXPECT_TRUE(CPassiveAction::DamageBigArmy(f, h, nullptr));
    EXPECT_FALSE(CPassiveAction::TargeIsMale(f, h, &o));
    o.heroId = 300300;
    EXPECT_TRUE(CPassiveAction::TargeIsMale(f, h, &o));
}

TEST(Passives, RevivalIsTriedFirstOnDeathAndEndsTheEvent) {
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(
        903, {.cmd = {kit::passiveAction(
                  {kit::group("skill_target_self", {kit::action("add_anger", {{"anger", 7}})})}, 0,
                  pb::Dead)}}));
    kit::Engine e(lines);
    e.random.setFallback(0);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000).atk(600).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2)
                            .life(500)
                            .lifeMax(1000)
                            .passive(ids::kRelive)
                            .passive(903)
                            .skills(ids::kCommon)})
            .wave(0, 0)
            .build();
    e.manager->InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    pb::PBCmdAct step;
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    // Killed, then revived by the reaction (half its maximum), and the other death entry is not
    // tried; the revival's unit is written in the same step.
    EXPECT_EQ(kit::units(step), (std::vector<Unit>{{1, 1, 1, ids::kCommon},
                                                   {1, 2, 2, 0},
                                                   {1, 1003, 2, 600},
                                                   {1, 13, 1, 0},
                                                   {1, 4, 2, 0},
                                                   {1, 1014, 2, 500}}));
    const battle::CSquareHero* target = e.manager->logic().GetHeroByIndex(2);
    EXPECT_EQ(target->CurArmy(), 500);
    // Killed again: the revival's limit is used up, so the plain death entry gives 7 anger. A
    // fighter that died twice is counted twice.
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);  // its own turn
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    const auto u = kit::units(step);
    ASSERT_GE(u.size(), 2u);
    EXPECT_EQ(u.back(), (Unit{2, 1006, 2, 7}));
    EXPECT_EQ(e.manager->decHeroDieCount(), 2);
}

TEST(Passives, BeforeEventsAnswerTheirCaseOnTheirSide) {
    // Halving on the target (case 3), and a case-15 passive on the attacker that doubles.
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(
        904,
        {.before = {kit::passiveAction(
             {json{{"action", {kit::action("effect_makedamage", {{"damage_effect", 10000}})}}}}, 0,
             pb::MakeHurt)}}));
    Stage s(Hero(0, 1).life(100000).atk(1000).passive(904),
            Hero(0, 2).life(100000).passive(ids::kHalveDamage), lines);
    s.apply(kit::action("common_damage", {{"coeff", 10000}}));
    EXPECT_EQ(s.hero(2).CurArmy(), 100000 - 1000);  // doubled, then halved
    // Reversed roles: neither passive answers on the wrong side.
    s.fight().clearStepRecord();
    s.hero(2).AddBuffEffectValue(pb::EM_ATK, 1000);
    s.apply(kit::action("common_damage", {{"coeff", 10000}}), 2, 1);
    EXPECT_EQ(s.units(), (std::vector<Unit>{{0, 1003, 1, 1000}}));
}

TEST(Passives, AfterStepLoopEventsHaveNoOtherFighter) {
    // A loop entry without a target function acts on the given fighter: itself at the start of
    // its turn, nobody after a step.
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(
        905, {.loop = {kit::passiveAction(
                  {json{{"action", {kit::action("fixed_cure", {{"value", 1}})}}}})}}));
    kit::Engine e(lines);
    e.random.setFallback(0);
    e.manager->InitFightMsg(
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100).lifeMax(1000).atk(1).skills(ids::kCommon).passive(905)}
                     .withPower(9))
            .dec(Square{Hero(0, 2).life(100000).atk(1).skills(ids::kCommon)})
            .wave(0, 0)
            .build());
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    e.manager->InitFight(all, s, d);
    pb::PBCmdAct step;
    e.manager->RequestCommand(step);  // its own turn: +1
    e.manager->RequestCommand(step);  // the enemy's turn: the after-step events heal nobody
    EXPECT_EQ(e.manager->logic().GetHeroByIndex(1)->CurArmy(), 100 + 1 - 1);
}

TEST(Passives, InitPassivesOfThePersistentLayerStackOncePerWave) {
    auto lines = kit::canonicalLines();
    lines.push_back(kit::passiveLine(
        906, {.init = {kit::passiveAction({kit::group(
                  "skill_target_self",
                  {kit::action("logic_attr", {{"key", pb::EM_ATK}, {"value", 10}})})})}}));
    kit::Engine e(lines);
    e.random.setFallback(0);
    e.manager->InitFightMsg(
        ReportBuilder()
            .src(
                Square{Hero(0, 1).life(1000).atk(1000).skills(ids::kCommon).passive(906)}.withPower(
                    9))
            .dec(Square{Hero(0, 2).life(10)})
            .dec(Square{Hero(0, 3).life(10)})
            .wave(0, 0)
            .wave(0, 1)
            .build());
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    e.manager->InitFight(all, s, d);
    e.runWave();
    e.manager->InitFight(all, s, d);
    EXPECT_EQ(e.manager->srcSquares()[0]->GetSquareHero(0)->GetLogicPersistentValue(pb::EM_ATK),
              20);
}

TEST(Passives, CounterAttackAfterAHit) {
    kit::Engine e;
    e.random.setFallback(0);
    e.manager->InitFightMsg(
        ReportBuilder()
            .src(Square{Hero(0, 1).life(1000).atk(200).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2).life(1000).skills(ids::kCommon).passive(ids::kCounter)})
            .wave(0, 0)
            .build());
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    e.manager->InitFight(all, s, d);
    pb::PBCmdAct step;
    e.manager->RequestCommand(step);
    EXPECT_EQ(kit::units(step), (std::vector<Unit>{{1, 1, 1, ids::kCommon},
                                                   {1, 2, 2, 0},
                                                   {1, 1003, 2, 200},
                                                   {1, 1001, 2, 20600},
                                                   {1, 1002, 1, 0},
                                                   {1, 1018, 2, 100},
                                                   {1, 1003, 1, 100}}));
}

TEST(Passives, AnUnreadableElementDropsTheRestOfItsListOnly) {
    engine::LogCapture capture;
    battle::FLog log;
    battle::CSkillMgr skills(log);
    const std::string line =
        kit::passiveLine(907, {.loop = {kit::passiveAction({healSelf()}), json{{"fire_limit", 1}},
                                        kit::passiveAction({healSelf()})},
                               .every = {kit::passiveAction({healSelf()}, 0, 0, 0)}});
    skills.OnJsonLoadSkill(std::vector<std::string>{line});
    const battle::CPassiveLogicTpl* tpl = skills.GetPassTpl(907);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->loop_action_.size(), 1u);
    EXPECT_EQ(tpl->every_action_.size(), 1u);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "element 1 of \"loop_actions\""));
}

}  // namespace

// The per-case index of a fighter's entries: each case's positions in the order they were
// added, whatever the cases in between; cases outside 0 to 62 share one bit but keep their
// own groups.
TEST(Passives, CaseIndexKeepsTheListOrderWithinEachCase) {
    battle::PassiveCaseIndex index;
    const std::vector<int32_t> cases = {3, 4, 3, 0, 4, 3, 99, -1, 70, 99};
    for (size_t i = 0; i < cases.size(); ++i) index.add(static_cast<uint32_t>(i), cases[i]);
    struct Expect {
        int32_t caseCode;
        std::vector<uint32_t> positions;
    };
    for (const Expect& e : {Expect{3, {0, 2, 5}}, Expect{4, {1, 4}}, Expect{0, {3}},
                            Expect{99, {6, 9}}, Expect{-1, {7}}, Expect{70, {8}},
                            Expect{5, {}}, Expect{63, {}}}) {
        const auto got = index.ofCase(e.caseCode);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.end()), e.positions) << e.caseCode;
    }
    EXPECT_TRUE(index.mayHave(3));
    EXPECT_FALSE(index.mayHave(5));
    EXPECT_TRUE(index.mayHave(63));  // shares the bit of 99, -1 and 70
    index.clear();
    EXPECT_FALSE(index.mayHave(3));
    EXPECT_TRUE(index.ofCase(3).empty());
}

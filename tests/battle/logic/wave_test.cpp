// Whole waves over the test kit: exact records of small battles, turn order, round counting,
// the anger-skill queue, advisers and recovery after a won wave.
#include <gtest/gtest.h>

#include "battle/logic/fight_manager.h"
#include "battle/logic/square.h"
#include "engine/log.h"
#include "protocol/wire.h"
#include "test_kit.h"

namespace {

using battle::Ret;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
using kit::Unit;
namespace ids = kit::ids;
namespace pb = module_fight;

// The report has to be read by InitFightMsg before InitFight can start its first wave. The
// formation message and the two ids are dropped, and the return value is 0 when the wave has
// started.
int32_t startWave(kit::Engine& e, const pb::PBFightReport& report) {
    e.manager->InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t srcId = 0, decId = 0;
    return e.manager->InitFight(all, srcId, decId);
}

std::vector<Unit> attacks(const std::vector<pb::PBCmdAct>& steps) {
    std::vector<Unit> out;
    for (const auto& s : steps) {
        for (const Unit& u : kit::units(s)) {
            // The remainder drops an added 1000, so ids 1 and 1001 would both count as an attack,
            // while the 1003 of a damage unit gives 3 and is passed over.
            if (u.actionId % 1000 == pb::Attack) out.push_back(u);
        }
    }
    return out;
}

// Each source hit does 300 - 100 = 200, so the 500 life of fighter 2 falls to 300, 100 and then
// out on the third hit. Fighter 2 has no defence to face and does its full 200 twice. That makes
// five turns over three rounds, plus a sixth step that records nothing and just returns the win.
TEST(Wave, OneAgainstOneRecordsEveryUnitInOrder) {
    kit::Engine e;
    e.random.setFallback(0);
    // withPower and withOwner return a reference to the temporary Square; src() and dec() take
    // their argument by value, so it is copied before the temporary ends.
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1).life(1000).atk(300).skills(ids::kCommon)}
                                     .withPower(100)
                                     .withOwner(7))
                            .dec(Square{Hero(0, 2).life(500).atk(200).def(100).skills(ids::kCommon)}
                                     .withPower(50)
                                     .withOwner(1001))
                            .wave(0, 0)
                            .build();
    ASSERT_EQ(startWave(e, report), 0);
    Ret result{};
    const auto steps = e.runWave(&result);
    EXPECT_EQ(result, Ret::Win);
    const std::vector<std::vector<Unit>> expected = {
        {{1, 1, 1, 20001}, {1, 2, 2, 0}, {1, 1003, 2, 200}},
        {{1, 1, 2, 20001}, {1, 2, 1, 0}, {1, 1003, 1, 200}},
        {{2, 1, 1, 20001}, {2, 2, 2, 0}, {2, 1003, 2, 200}},
        {{2, 1, 2, 20001}, {2, 2, 1, 0}, {2, 1003, 1, 200}},
        {{3, 1, 1, 20001}, {3, 2, 2, 0}, {3, 1003, 2, 200}, {3, 13, 1, 0}, {3, 4, 2, 0}},
        {},
    };
    // An ASSERT, because the loop below indexes both lists by the same i.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(kit::units(steps[i]), expected[i]) << i;
    // Two draws a turn (skill choice, hit test), none for critical or parry at rating 0.
    EXPECT_EQ(e.random.draws(), 10);
    EXPECT_EQ(e.manager->Loop(), 3);

    // The wave's end report holds the same records, byte for byte.
    pb::PBCmdActAll want;
    // The empty deciding record is added too, since the end report is expected to hold an entry
    // for it.
    for (const auto& s : steps) *want.add_all_cmd_list() = s;
    ASSERT_EQ(e.manager->endReports().size(), 1u);
    EXPECT_EQ(*protocol::encode(e.manager->endReports()[0].command().all_cmd_list()),
              *protocol::encode(want));
    EXPECT_EQ(e.manager->endReports()[0].dec_id(), 1001);
    EXPECT_EQ(e.manager->endReports()[0].src_id(), 7);
    EXPECT_EQ(e.manager->decHeroDieCount(), 1);
    // Damage is totalled as dealt and not cut to the life that was left: three hits of 200 make
    // 600 although fighter 2 had 500. The source side took two hits of 200, which is 400.
    EXPECT_EQ(e.manager->fight_result.SrcGetDamage(), 400);
    EXPECT_EQ(e.manager->fight_result.SrcKillDamage(), 600);
}

// Everything a fighter holds, as numbers, for comparing two fighters.
std::vector<int64_t> fighterState(const battle::CSquareHero& h) {
    // The fixed part comes first and the lists of varying length after it, so a missing or surplus
    // entry also changes the length and makes the comparison fail. The sizes are cast because a
    // braced list refuses the narrowing from size_t. The owner pointer square_ is left out: it
    // differs between two engines by nature and is checked in expectSameFighters.
    std::vector<int64_t> v = {h.heroId,           h.heroLevel,        h.heroPoint,
                              h.heroIndex,        h.hero_type,        h.comSkill1.id,
                              h.comSkill1.param,  h.comSkill2.id,     h.comSkill2.param,
                              h.conSkill.id,      h.conSkill.param,   h.hero_sex_,
                              h.CurArmy(),        h.isLiving(),       h.Anger(),
                              h.AngerMax(),       h.action_use_skill_id_,
                              h.action_damage_,   h.action_cure_,     h.action_will_damage_,
                              h.action_will_mkdamage_,
                              static_cast<int64_t>(h.buffList.size()),
                              static_cast<int64_t>(h.hero_logic_mgr.entryCount()),
                              h.GetAtkValue(),    h.GetDefValue(1),   h.GetDefValue(2)};
    for (int32_t id : h.logic_id_list_) v.push_back(id);
    for (const battle::CLogic& entry : h.hero_logic_mgr.cmdLogics()) v.push_back(entry.fire_num_);
    // The relive entry is reached through its own accessor, apart from the command entries, and
    // may be null; then nothing is added.
    if (h.hero_logic_mgr.reliveLogic()) v.push_back(h.hero_logic_mgr.reliveLogic()->fire_num_);
    for (int32_t key = 0; key < battle::kAttrCount; ++key) {
        // Each key is read through five getters, so a leftover in one layer is seen even if
        // another layer happens to cancel it in the total.
        for (int32_t x : {h.GetAttrValue(key), h.GetHeroAttrValue(key), h.GetBuffAttrValue(key),
                          h.GetLogicTempEffectValue(key), h.GetLogicPersistentValue(key)}) {
            v.push_back(x);
        }
    }
    return v;
}

// The fighters of two engines' formations, point by point, are the same (and each stands in
// the formation that holds it).
void expectSameFighters(kit::Engine& used, kit::Engine& fresh, const char* when) {
    for (auto lists : {std::pair{&used.manager->srcSquares(), &fresh.manager->srcSquares()},
                       std::pair{&used.manager->decSquares(), &fresh.manager->decSquares()}}) {
        // A failed ASSERT leaves just this helper and not the test that called it, so the caller
        // still runs its next steps.
        ASSERT_EQ(lists.first->size(), lists.second->size()) << when;
        for (size_t s = 0; s < lists.first->size(); ++s) {
            for (int32_t p = 0; p < battle::CSquare::HERO_MAX_COUNT; ++p) {
                const battle::CSquareHero* a = (*lists.first)[s]->GetSquareHero(p);
                const battle::CSquareHero* b = (*lists.second)[s]->GetSquareHero(p);
                // Both fighters must be present or both absent at a point. After this check,
                // testing a alone is enough to skip an empty point.
                ASSERT_EQ(a == nullptr, b == nullptr) << when << " point " << p;
                if (a == nullptr) continue;
                // A fighter that is reused could still point to the formation it stood in before,
                // so the back pointer is compared with the formation that holds it now.
                EXPECT_EQ(a->square_, (*lists.first)[s].get()) << when;
                EXPECT_EQ(fighterState(*a), fighterState(*b)) << when << " point " << p;
            }
        }
    }
}

// A battle's fighters are read into the fighters of the battle before without being made
// anew: whatever those held (buffs, fired passives, written layers, damage dealt), the fighters
// read, and the wave they fight, are those of a fresh engine. Both for other fighters and for
// the same formations fighting again, whose passive entries are kept and only their fire
// counts go back to 0.
TEST(Wave, FightersReadAgainHoldNothingOfTheBattleBefore) {
    // Gives the first battle something to leave behind: a full-anger skill that poisons, a stun,
    // counter-attack entries with fire counts, and a relive entry.
    const auto first =
        ReportBuilder()
            .src(Square{Hero(0, 1)
                            .life(5000)
                            .atk(300)
                            .skills(ids::kCommon)
                            .anger(ids::kAngerAll, 100)
                            .startAnger(100)
                            .passive(ids::kCounter)
                            .passive(ids::kHalveDamage),
                        Hero(1, 2).life(5000).atk(10).skills(ids::kStunSkill).passive(ids::kRelive)}
                     .withPower(10))
            .dec(Square{Hero(0, 3).life(4000).atk(200).skills(ids::kCommon).passive(ids::kCounter),
                        Hero(1, 4).life(4000).atk(50).skills(ids::kCommon)})
            .wave(0, 0)
            .build();
    const auto other =
        ReportBuilder()
            .src(Square{Hero(0, 5).life(3000).atk(120).skills(ids::kCommon),
                        Hero(1, 6).life(2000).atk(80).skills(ids::kCommon).passive(ids::kCounter)}
                     .withPower(3))
            .dec(Square{Hero(0, 7).life(2500).atk(90).def(20).skills(ids::kCommon),
                        Hero(1, 8).life(1500).atk(60).skills(ids::kDoubleAttack)})
            .wave(0, 0)
            .build();
    // The second report is either a different one or the first again. The latter takes the path on
    // which the passive entries are kept.
    const struct {
        const char* name;
        const pb::PBFightReport* second;
    } cases[] = {{"other fighters", &other}, {"the same formations again", &first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Engine used;
        used.random.setFallback(0);
        ASSERT_EQ(startWave(used, first), 0);
        used.manager->PushPlayerCommand(1);
        pb::PBCmdAct step;
        // Six steps are the anger skill, the four turns of round 1 and the first turn of round 2.
        // The poison on fighter 3 lasts two of its own turns and has ticked once by then; a
        // seventh step would end it, and the check for a remaining buff would fail.
        for (int i = 0; i < 6; ++i) used.manager->RequestCommand(step);
        const battle::CSquareHero& dirty = *used.manager->logic().GetHeroByIndex(3);
        // These checks prove that the used engine really is dirty. Without them the comparison
        // with a fresh engine could pass while showing nothing.
        ASSERT_FALSE(dirty.buffList.empty());
        ASSERT_LT(dirty.CurArmy(), 4000);
        // The counter-attack fired: a kept entry that kept its count would show.
        ASSERT_FALSE(dirty.hero_logic_mgr.cmdLogics().empty());
        ASSERT_GT(dirty.hero_logic_mgr.cmdLogics()[0].fire_num_, 0);

        kit::Engine fresh;
        fresh.random.setFallback(0);
        // Draws of the first battle are forgotten, so that the totals compared at the end cover
        // the second battle alone. The fallback stays set.
        used.random.resetCount();
        // The first battle is dropped in the middle of its wave; no win or loss has had the chance
        // to tidy up its state. The fighters are compared twice, once as read and once after the
        // wave has started, because InitFight may change them as well.
        used.manager->InitFightMsg(*c.second);
        fresh.manager->InitFightMsg(*c.second);
        expectSameFighters(used, fresh, "read");
        pb::PBClientSquareAll all;
        int32_t srcId = 0, decId = 0;
        ASSERT_EQ(used.manager->InitFight(all, srcId, decId), 0);
        ASSERT_EQ(fresh.manager->InitFight(all, srcId, decId), 0);
        expectSameFighters(used, fresh, "wave started");
        const auto usedSteps = used.runWave();
        const auto freshSteps = fresh.runWave();
        ASSERT_EQ(usedSteps.size(), freshSteps.size());
        for (size_t i = 0; i < usedSteps.size(); ++i) {
            EXPECT_EQ(kit::units(usedSteps[i]), kit::units(freshSteps[i])) << "step " << i;
        }
        // With the fallback at 0 a surplus draw would not change a value, so an engine that took
        // another path could still give equal records. The equal number of draws closes that gap.
        EXPECT_EQ(used.random.draws(), fresh.random.draws());
    }
}

// Follows seven steps by hand: the queued anger skill, the four turns of round 1 and the first two
// of round 2. With a fallback of 0 the hit tests and buff chances in this battle succeed, so the
// records are fixed.
TEST(Wave, TwoAgainstTwoWithAngerSkillPoisonAndStun) {
    kit::Engine e;
    e.random.setFallback(0);
    // Source 1 opens with a full-anger skill on both enemies (damage 100 each and poison);
    // source 2 stuns; enemies hit back with the common skill.
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1)
                                            .life(5000)
                                            .atk(100)
                                            .skills(ids::kCommon)
                                            .anger(ids::kAngerAll, 100)
                                            .startAnger(100),
                                        Hero(1, 2).life(5000).atk(10).skills(ids::kStunSkill)}
                                     .withPower(10))
                            .dec(Square{Hero(0, 3).life(1000).atk(50).skills(ids::kCommon),
                                        Hero(1, 4).life(1000).atk(50).skills(ids::kCommon)})
                            .wave(0, 0)
                            .build();
    ASSERT_EQ(startWave(e, report), 0);
    EXPECT_EQ(e.manager->PushPlayerCommand(1), 0);
    // Asking again for a fighter already in the queue is answered with 0 as well, but the queue
    // does not grow. An index that no fighter has gives -1.
    EXPECT_EQ(e.manager->PushPlayerCommand(1), 0);  // queued once
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 1u);
    EXPECT_EQ(e.manager->PushPlayerCommand(99), -1);

    pb::PBCmdAct step;
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    // The anger skill takes the step of its own: anger to 0, then both enemies hit and poisoned.
    const std::vector<Unit> angerStep = {
        {1, 7, 1, 0},     {1, 1, 1, 10001}, {1, 2, 3, 0},      {1, 1003, 3, 100},
        {1, 10, 3, 9501}, {1, 2, 4, 0},     {1, 1003, 4, 100}, {1, 10, 4, 9501},
    };
    EXPECT_EQ(kit::units(step), angerStep);
    EXPECT_EQ(e.random.draws(), 4);  // two hit tests, two buff chances

    // Order of round 1: S0 T0 S1 T1. S0's common turn: the poison does not tick on it.
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    // Just the first unit is compared: it shows that the turn opens with the attack and that no
    // poison unit comes before it.
    EXPECT_EQ(kit::units(step).front(), (Unit{1, 1, 1, ids::kCommon}));
    // T0's common turn: its poison ticks first (50), then it attacks.
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    const auto t0 = kit::units(step);
    ASSERT_GE(t0.size(), 2u);
    EXPECT_EQ(t0[0], (Unit{1, 1003, 3, 50}));
    EXPECT_EQ(t0[1], (Unit{1, 1, 3, ids::kCommon}));
    // S1 stuns its matched enemy T1 (point 1 looks at point 1 first).
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    EXPECT_EQ(kit::units(step),
              (std::vector<Unit>{{1, 1, 2, ids::kStunSkill}, {1, 2, 4, 0}, {1, 10, 4, 9502}}));
    // T1 cannot act: its poison still ticks and the one-turn stun ends; a success all the same.
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    EXPECT_EQ(kit::units(step), (std::vector<Unit>{{1, 1003, 4, 50}, {1, 11, 4, 9502}}));
    // Round 2: S0 acts; then T0's poison ticks a second time, T0 attacks, the poison ends.
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    ASSERT_EQ(e.manager->RequestCommand(step), Ret::Success);
    EXPECT_EQ(kit::units(step), (std::vector<Unit>{{2, 1003, 3, 50},
                                                   {2, 1, 3, ids::kCommon},
                                                   {2, 2, 1, 0},
                                                   {2, 1003, 1, 50},
                                                   {2, 11, 3, 9501}}));
    const battle::CSquareHero* t0Hero = e.manager->logic().GetHeroByIndex(3);
    // The poison was inserted with loop 2 and has now ticked in both rounds, so the buff must be
    // gone from the fighter and not just reported as ended.
    EXPECT_TRUE(t0Hero->buffList.empty());
}

// Shows that empty points do not hold up the order: each side's fighters are taken by rising
// point, and the sides take turns until one runs out.
TEST(Wave, TurnOrderAlternatesByPointFromTheStrongerSide) {
    kit::Engine e;
    e.random.setFallback(0);
    // Large life and an attack of 1 keep everybody alive, so no death can change the order.
    auto h = [](int32_t p, int32_t i) {
        return Hero(p, i).life(100000).atk(1).skills(ids::kCommon);
    };
    const auto report = ReportBuilder()
                            .src(Square{h(0, 1), h(4, 2)}.withPower(10))
                            .dec(Square{h(1, 3), h(2, 4), h(3, 5), h(5, 6)}.withPower(20))
                            .wave(0, 0)
                            .build();
    ASSERT_EQ(startWave(e, report), 0);
    std::vector<pb::PBCmdAct> steps;
    // Six fighters take one turn each, so six steps are exactly one round.
    for (int i = 0; i < 6; ++i) {
        pb::PBCmdAct s;
        ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);
        steps.push_back(s);
    }
    std::vector<int32_t> order;
    for (const Unit& u : attacks(steps)) order.push_back(u.heroIndex);
    // The target side has more power and opens with its point 1, answered by the source's point 0.
    // Then come target point 2 and source point 4, and the two fighters left over, at points 3 and
    // 5, follow one another.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 4, 2, 5, 6}));

    // Equal power: the source side opens.
    kit::Engine f;
    f.random.setFallback(0);
    // The source fighter stands at point 2 and the target at point 0, so its first turn comes from
    // the tie rule and not from a lower point.
    const auto even = ReportBuilder()
                          .src(Square{h(2, 1)}.withPower(5))
                          .dec(Square{h(0, 2)}.withPower(5))
                          .wave(0, 0)
                          .build();
    ASSERT_EQ(startWave(f, even), 0);
    pb::PBCmdAct s;
    f.manager->RequestCommand(s);
    EXPECT_EQ(kit::units(s).front().heroIndex, 1);
}

TEST(Wave, RoundLimitCountsTheRoundOpenedByTheLosingStep) {
    struct Case {
        int32_t loopMax;
        int expectedSteps;  // steps until Lose, including it
        int32_t rounds;
    };
    // Two fighters make two turns a round, and the wave is lost as soon as the last allowed round
    // opens. A limit of 3 thus gives two full rounds of two steps and the losing one, 5 in all. A
    // limit of 0 acts like 1: the very first step loses, with the round count at 1.
    for (Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 3, 2}, Case{3, 5, 3}}) {
        kit::Engine e;
        e.random.setFallback(0);
        auto h = [](int32_t p, int32_t i) {
            return Hero(p, i).life(100000).atk(1).skills(ids::kCommon);
        };
        const auto report = ReportBuilder()
                                .src(Square{h(0, 1)})
                                .dec(Square{h(0, 2)}.withOwner(55))
                                .wave(0, 0)
                                .loopMax(c.loopMax)
                                .build();
        ASSERT_EQ(startWave(e, report), 0);
        Ret r{};
        const auto steps = e.runWave(&r);
        EXPECT_EQ(r, Ret::Lose) << c.loopMax;
        EXPECT_EQ(static_cast<int>(steps.size()), c.expectedSteps) << c.loopMax;
        EXPECT_EQ(e.manager->Loop(), c.rounds) << c.loopMax;
        EXPECT_EQ(e.manager->verify().loop(), c.rounds);
        // The target side's owner id is expected in the verify data after a loss too.
        EXPECT_EQ(e.manager->verify().targetList(), std::vector<int32_t>{55});
        EXPECT_TRUE(steps.back().cmd_list().empty());
    }
}

TEST(Wave, WinByTheLastTurnOfARoundReportsTheNextRound) {
    // The source acts last in its round (lower power), so its killing blow ends round 1 and the
    // deciding step opens round 2.
    kit::Engine e;
    e.random.setFallback(0);
    // The target opens with its 9 power against 1; then the source's 500 beats the 400 life. Both
    // turns of round 1 are used up, so the step that finds the win has to open round 2 first.
    const auto last =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(1000).atk(500).skills(ids::kCommon)}.withPower(1))
            .dec(Square{Hero(0, 2).life(400).atk(1).skills(ids::kCommon)}.withPower(9))
            .wave(0, 0)
            .build();
    ASSERT_EQ(startWave(e, last), 0);
    Ret r{};
    e.runWave(&r);
    EXPECT_EQ(r, Ret::Win);
    EXPECT_EQ(e.manager->Loop(), 2);

    // Won by the first turn of round 1: the dead enemy's entry is still in the order.
    kit::Engine f;
    f.random.setFallback(0);
    // Same fight with the powers swapped. The kill comes in the first step, and the entry still
    // waiting for the dead fighter keeps the deciding step in round 1.
    const auto first =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(1000).atk(500).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2).life(400).atk(1).skills(ids::kCommon)}.withPower(1))
            .wave(0, 0)
            .build();
    ASSERT_EQ(startWave(f, first), 0);
    f.runWave(&r);
    EXPECT_EQ(r, Ret::Win);
    EXPECT_EQ(f.manager->Loop(), 1);
}

// The skill first hits the enemy for 5000 against 100 life and then kills its own user. The step
// that does this still returns Success; the result comes with the next request, and with nobody
// left on either side it is a loss for the source.
TEST(Wave, BothSidesWipedOutInOneStepLose) {
    const std::vector<std::string> lines = {
        kit::skillLine(777, {kit::group("skill_target_des_one",
                                        {kit::action("common_damage", {{"coeff", 10000}})}),
                             kit::group("skill_target_self", {kit::action("death_damage")})}),
    };
    // The engine knows just this one skill; none of the canonical lines are loaded.
    kit::Engine e(lines);
    e.random.setFallback(0);
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1).life(1000).atk(5000).skills(777)}.withPower(9))
                            .dec(Square{Hero(0, 2).life(100).skills(777)})
                            .wave(0, 0)
                            .build();
    ASSERT_EQ(startWave(e, report), 0);
    pb::PBCmdAct s;
    ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);
    EXPECT_EQ(e.manager->RequestCommand(s), Ret::Lose);
    EXPECT_EQ(e.manager->srcHeroDieCount(), 1);
    EXPECT_EQ(e.manager->decHeroDieCount(), 1);
}

TEST(Wave, SkillChoiceByChanceAndEmptyTurns) {
    struct Case {
        int32_t chance;
        int32_t draw;
        int32_t skill2;
        bool attacks;  // whether an Attack unit with kCommon appears
    };
    // The first skill is used when the draw is below its chance, otherwise the second: 4999
    // against 5000 attacks, 5000 does not. A chance of 0 fails even on a draw of 0 and falls to
    // the second skill, and with a second skill of 0 the turn stays empty.
    for (Case c : {Case{10000, 9999, ids::kStunSkill, true}, Case{0, 0, ids::kCommon, true},
                   Case{0, 0, 0, false}, Case{5000, 4999, 0, true}, Case{5000, 5000, 0, false}}) {
        kit::Engine e;
        e.random.setFallback(0);
        const auto report =
            ReportBuilder()
                .src(Square{Hero(0, 1).life(1000).atk(1).skills(ids::kCommon, c.chance, c.skill2)}
                         .withPower(9))
                .dec(Square{Hero(0, 2).life(1000)})
                .wave(0, 0)
                .build();
        ASSERT_EQ(startWave(e, report), 0);
        // Queued after the wave has started, so the value meets the first draw of the step, which
        // is the skill choice. Later draws of the step get the fallback.
        e.random.push({c.draw});
        pb::PBCmdAct s;
        EXPECT_EQ(e.manager->RequestCommand(s), Ret::Success);
        const auto u = kit::units(s);
        // The test for an empty record comes first, since u[0] must not be read on a turn without
        // units.
        EXPECT_EQ(!u.empty() && u[0] == (Unit{1, 1, 1, ids::kCommon}), c.attacks)
            << c.chance << "/" << c.draw;
        if (c.skill2 == 0 && !c.attacks) {
            EXPECT_TRUE(u.empty());
        }
    }
}

// A request made for a stunned fighter has to be kept, neither lost nor carried out early. The
// large life values keep both fighters alive throughout.
TEST(Wave, StunnedFighterKeepsItsQueuedAngerSkillUntilItCanAct) {
    kit::Engine e;
    e.random.setFallback(0);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000).atk(1).skills(ids::kStunSkill)}.withPower(9))
            .dec(Square{Hero(0, 2)
                            .life(100000)
                            .atk(1)
                            .skills(ids::kCommon)
                            .anger(ids::kAngerAll, 100)
                            .startAnger(100)})
            .wave(0, 0)
            .build();
    ASSERT_EQ(startWave(e, report), 0);
    pb::PBCmdAct s;
    ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);  // S0 stuns T0
    // The request is accepted although the fighter cannot act at this moment; the stun matters
    // when the queue is read, not when it is filled.
    EXPECT_EQ(e.manager->PushPlayerCommand(2), 0);
    // T0 cannot act while stunned: the queue yields nothing and its common turn ends the stun.
    ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);
    EXPECT_EQ(kit::units(s), (std::vector<Unit>{{1, 11, 2, 9502}}));
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 1u);
    // Next step: the anger skill goes first.
    ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);
    EXPECT_EQ(kit::units(s)[0], (Unit{2, 7, 2, 0}));
    EXPECT_EQ(kit::units(s)[1], (Unit{2, 1, 2, ids::kAngerAll}));
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 0u);
}

TEST(Wave, AFighterWithoutAngerSkillIsRefusedSoTheWaveStillEnds) {
    kit::Engine e;
    e.random.setFallback(0);
    // The adviser has full anger, 3 of 3, but a skill id of 0, so the refusal must come from the
    // missing skill and not from a lack of anger.
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1).life(1000).atk(300).skills(ids::kCommon),
                                        Hero(6, 3).id(500001).adviser().anger(0, 3).startAnger(3)}
                                     .withPower(9))
                            .dec(Square{Hero(0, 2).life(1000).atk(1).skills(ids::kCommon)})
                            .loopMax(30)
                            .wave(0, 0)
                            .build();
    ASSERT_EQ(startWave(e, report), 0);
    // A caller that asks for the adviser's anger skill before every step.
    Ret result = Ret::Success;
    int steps = 0;
    // The bound of 200 ends the loop even if the wave did not. The source needs four hits of 300
    // against 1000 life, well before the limit of 30 rounds.
    for (; steps < 200 && result != Ret::Win && result != Ret::Lose; ++steps) {
        // The request is repeated before each step and must be refused each time, so that it
        // cannot take the place of an ordinary turn.
        EXPECT_EQ(e.manager->PushPlayerCommand(3), -1);
        pb::PBCmdAct s;
        result = e.manager->RequestCommand(s);
    }
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 0u);
    EXPECT_EQ(result, Ret::Win) << "after " << steps << " steps";
}

TEST(Wave, AdvisersGainAngerOnlyWhenTheSourceSideHasOne) {
    // Returns the units of 16 steps and the final anger of the target side's adviser, which is
    // present in both runs. What changes is whether the source has one too.
    auto run = [](bool srcAdviser) {
        kit::Engine e;
        e.random.setFallback(0);
        Square src{Hero(0, 1).life(100000).atk(1).skills(ids::kCommon)};
        if (srcAdviser)
            src.heroes.push_back(Hero(6, 3).id(500001).adviser().anger(ids::kAdviserSkill, 3));
        Square dec{Hero(0, 2).life(100000).atk(1).skills(ids::kCommon),
                   Hero(6, 4).id(500002).adviser().anger(ids::kAdviserSkill, 3)};
        const auto report = ReportBuilder().src(src.withPower(9)).dec(dec).wave(0, 0).build();
        // The result is not asserted here: gtest's ASSERT macros return without a value and so
        // cannot stand in a lambda that returns a pair.
        startWave(e, report);
        pb::PBCmdAct s;
        std::vector<Unit> all;
        // Advisers take (empty) turns too: four steps a round, four rounds.
        for (int i = 0; i < 16; ++i) {
            e.manager->RequestCommand(s);
            for (const Unit& u : kit::units(s)) all.push_back(u);
        }
        // The anger is read as a number while the engine still exists, because the fighter goes
        // away with it at the end of the lambda.
        return std::make_pair(all, e.manager->logic().GetHeroByIndex(4)->Anger());
    };
    const auto [without, decAnger] = run(false);
    EXPECT_EQ(decAnger, 0);
    // Action 6 is the unit of an anger gain; without a source adviser none may appear for either
    // side.
    for (const Unit& u : without) EXPECT_NE(u.actionId, 6);

    const auto [with, decAnger2] = run(true);
    EXPECT_EQ(decAnger2, 3);  // capped at 3 whatever its maximum
    std::vector<Unit> gains;
    for (const Unit& u : with) {
        if (u.actionId == 6) gains.push_back(u);
    }
    // At least four gains are required, which also makes the two reads below valid. The source
    // adviser's gain is recorded before the target's, both in round 1 and both by 1.
    ASSERT_GE(gains.size(), 4u);
    EXPECT_EQ(gains[0], (Unit{1, 6, 3, 1}));
    EXPECT_EQ(gains[1], (Unit{1, 6, 4, 1}));
}

TEST(Wave, AdviserWithHeroIdZeroIsNoAdviser) {
    kit::Engine e;
    e.random.setFallback(0);
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1).life(1000).atk(1).skills(ids::kCommon),
                                        Hero(6, 3).id(0).adviser()}
                                     .withPower(9))
                            .dec(Square{Hero(0, 2).life(1000).atk(1).skills(ids::kCommon)})
                            .wave(0, 0)
                            .build();
    startWave(e, report);
    // The fighter is of the adviser type and stands at point 6, but the hero id of 0 outweighs
    // both, and the formation reports no adviser.
    EXPECT_EQ(e.manager->srcSquares()[0]->getSquareAdviser(), nullptr);
    pb::PBCmdAct s;
    e.manager->RequestCommand(s);
    e.manager->RequestCommand(s);
    // The record holds the second step alone, since each request replaces what was in it.
    for (const Unit& u : kit::units(s)) EXPECT_NE(u.actionId, 6);
}

TEST(Wave, SurvivorsRecoverAfterAWonWaveButNotAfterAStoryWave) {
    // The same battle runs twice and differs just in the story flag of its wave, so the flag alone
    // decides whether the last step holds recovery units.
    for (bool plot : {false, true}) {
        kit::Engine e;
        e.random.setFallback(0);
        const auto report = ReportBuilder()
                                .src(Square{Hero(0, 1)
                                                .life(1000)
                                                .atk(500)
                                                .skills(ids::kCommon)
                                                .attr(pb::EM_LIFE_BACK, 300)
                                                .attr(pb::EM_ANGER_BACK, 20),
                                            Hero(1, 3)
                                                .life(0)
                                                .atk(500)
                                                .skills(ids::kCommon)
                                                .lifeMax(1000)
                                                .attr(pb::EM_LIFE_BACK, 300)}
                                         .withPower(9))
                                .dec(Square{Hero(0, 2).life(400).atk(300).skills(ids::kCommon)})
                                .wave(0, 0, false, plot)
                                .build();
        startWave(e, report);
        // Life is lowered after the start so that the cap can be seen: 800 + 300 would be 1100,
        // and the maximum of 1000 leaves a gain of 200. The source strikes first and kills with
        // 500 against 400, so no enemy blow disturbs the 800.
        e.manager->srcSquares()[0]->GetSquareHero(0)->setCurArmy(800);
        Ret r{};
        const auto steps = e.runWave(&r);
        ASSERT_EQ(r, Ret::Win);
        if (plot) {
            EXPECT_TRUE(steps.back().cmd_list().empty());
        } else {
            // Point 0 regains 200 of its 300 (capped at its maximum) and 20 anger; the dead
            // point 1 does not recover.
            EXPECT_EQ(kit::units(steps.back()), (std::vector<Unit>{{1, 5, 1, 200}, {1, 6, 1, 20}}));
        }
    }
}

TEST(Wave, ChainsOfOrdinaryChancesNeverReachTheNestingGuard) {
    // One in two common attacks repeats, and the target's before-damage passive fires on every
    // hit: long chains come up in many battles, and none may be cut.
    constexpr int32_t kHalfDouble = 20090;
    std::vector<std::string> lines = kit::canonicalLines();
    lines.push_back(kit::skillLine(
        kHalfDouble,
        {kit::group("skill_target_des_one", {kit::action("common_damage", {{"coeff", 10000}}),
                                             kit::action("double_attack", {{"rand", 5000}})})}));
    // The parts are put together by hand because kit::Engine owns a scripted generator and this
    // test needs seeded ones. The skills are loaded once and serve all 500 managers.
    kit::RecordingLog log;
    battle::CSkillMgr skills{log};
    skills.OnJsonLoadSkill(lines);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000000).atk(100).skills(kHalfDouble)}.withPower(9))
            .dec(Square{
                Hero(0, 2).life(100000000).atk(100).skills(kHalfDouble).passive(ids::kHalveDamage)})
            .loopMax(21)
            .wave(0, 0)
            .build();
    // Lives across all seeds, and it is searched after each battle so that a failure names the
    // first seed that set off the warning.
    engine::LogCapture capture;
    int deepest = 0;
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        battle::SeededRandom random(seed);
        battle::CFightManager manager(skills, random, log,
                                      battle::FightVerifySettings{"tst", [] { return 1; }});
        manager.InitFightMsg(report);
        pb::PBClientSquareAll all;
        int32_t srcId = 0, decId = 0;
        ASSERT_EQ(manager.InitFight(all, srcId, decId), 0);
        Ret r = Ret::Success;
        // With two fighters and a limit of 21 rounds the loss comes at step 41: twenty full rounds
        // of two turns and the step that opens the last one. The bound of 1000 just stops a battle
        // that would not end.
        for (int step = 0; step < 1000 && r != Ret::Win && r != Ret::Lose; ++step) {
            pb::PBCmdAct s;
            r = manager.RequestCommand(s);
            int attacks = 0;
            for (const Unit& u : kit::units(s)) attacks += u.actionId == pb::Attack;
            // One step holds one turn with all its repeats, so the number of attack units in a
            // record is the length of the chain.
            deepest = std::max(deepest, attacks);
        }
        // Life is far too large for hits of 100 to use up, so each battle has to run into the
        // round limit.
        ASSERT_EQ(r, Ret::Lose) << "seed " << seed;
        ASSERT_FALSE(capture.contains(engine::LogLevel::Warning, "nested")) << "seed " << seed;
    }
    // The chances did produce chains deeper than a small guard would allow.
    EXPECT_GT(deepest, 8);
}

// The repeat has a chance of 10000 and the draw is 0, so it succeeds each time and chance cannot
// end the chain. The target could take 9900 hits of 101 and still live, which leaves the nesting
// guard to stop it.
TEST(Wave, DoubleAttackRecursionIsBounded) {
    kit::Engine e;
    e.random.setFallback(0);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(1000).atk(101).skills(ids::kDoubleAttack)}.withPower(9))
            .dec(Square{Hero(0, 2).life(1000000).skills(ids::kCommon)})
            .wave(0, 0)
            .build();
    startWave(e, report);
    // Set up after the wave has started, so the warning found below belongs to this one step.
    engine::LogCapture capture;
    pb::PBCmdAct s;
    // Reaching the guard cuts the chain but is no failure of the step, which still returns
    // Success.
    ASSERT_EQ(e.manager->RequestCommand(s), Ret::Success);
    int attacksSeen = 0;
    for (const Unit& u : kit::units(s)) attacksSeen += u.actionId == 1;
    // The first attack counts as well, so the record holds exactly kMaxNesting attacks and not one
    // more.
    EXPECT_EQ(attacksSeen, battle::CFightLogic::kMaxNesting);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "nested"));
}

}  // namespace

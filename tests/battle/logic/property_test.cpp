// Properties over many seeded random battles with random configurations: determinism,
// termination, unit validity, bounds of life and anger, death accounting, verification
// consistency, the parser's round trip and the buff limit.
#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <map>
#include <numeric>
#include <random>

#include "battle/logic/battle_random.h"
#include "battle/logic/fight_md5.h"
#include "battle/logic/report_parse.h"
#include "engine/log.h"
#include "protocol/wire.h"
#include "test_kit.h"

namespace {

using battle::Ret;
using battle::SeededRandom;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
namespace pb = module_fight;
using nlohmann::json;

// Drawn from by index through Generator::of, so both the order and the length of this list belong
// to what a seed means: a name added, removed or moved changes the battles the seeds build and
// with them the recorded digests.
const std::vector<std::string> kTargets = {"skill_target_des_one",
                                           "skill_target_des_random_three",
                                           "skill_target_des_col",
                                           "skill_target_des_row",
                                           "skill_target_des_all",
                                           "skill_target_des_back",
                                           "skill_target_des_four",
                                           "skill_target_des_three_life_less",
                                           "skill_target_des_one_life_less",
                                           "skill_target_des_one_life_less_except_self",
                                           "skill_target_des_one_life_most",
                                           "skill_target_des_one_back",
                                           "skill_target_des_random_one_except_match",
                                           "skill_target_des_geshandaniu",
                                           "skill_target_des_and_life_less",
                                           "skill_target_self",
                                           "skill_target_self_before",
                                           "skill_target_self_back",
                                           "skill_target_self_all",
                                           "skill_target_src_one_life_less",
                                           "skill_target_src_random_one_except_self",
                                           "skill_target_self_all_male",
                                           "skill_target_self_all_female"};

// Keys an attribute action may change without leaving the data model (life maximum, anger and
// the attack type stay as the report gave them).
const std::vector<int32_t> kSafeKeys = {3,  4,  6,  7,  8,  9,  10, 11, 12, 17, 18, 19, 20, 22, 23,
                                        26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 53};

// Draws the configuration lines and the report from one random stream, so each draw shifts all
// that follow it. A new draw, a dropped one or a changed bound gives other battles for the same
// seed, and the recorded digests then no longer match. Callers take lines() first and report()
// second.
struct Generator {
    SeededRandom r;
    explicit Generator(uint32_t seed) : r(seed) {}
    // Both ends are included, while range leaves its upper end out: pick(0, 2) asks for range(0,
    // 3) and yields 0, 1 or 2.
    int32_t pick(int32_t lo, int32_t hi) { return r.range(lo, hi + 1); }
    // Gives a reference into the vector passed in. Several callers pass a temporary, which lives
    // only to the end of the full expression, so the result must be used or copied there and not
    // bound to a name. The vector must have at least one element, as an empty one leaves no index
    // to draw.
    template <typename T>
    const T& of(const std::vector<T>& v) {
        return v[r.range(0, static_cast<int32_t>(v.size()))];
    }

    // Without allowSkillUse the draw stops at case 25, which leaves out double_attack and
    // use_skill. Buff events are built that way, so an action inside a buff names no skill to run.
    json randomAction(bool allowSkillUse) {
        const int32_t srcType = pick(0, 2);
        // The payload is built before this body runs, so its draws come ahead of the two made
        // here. Each of those two is a coin toss between 0 and the fixed number, 70 or 80.
        auto a = [&](const char* name, json p) {
            return kit::action(name, std::move(p), srcType, pick(0, 1) * 70, pick(0, 1) * 80);
        };
        // The upper bound must follow the cases: 27 is reached through default, and 25 is the last
        // action that starts no further attack or skill.
        switch (pick(0, allowSkillUse ? 27 : 25)) {
            case 0:
                return a("common_damage", {{"coeff", pick(5000, 15000)}});
            case 1:
                return a("skill_damage", {{"coeff", pick(5000, 20000)}, {"crit", pick(0, 3000)}});
            case 2:
                // The inner braces hold two numbers, which the json library turns into an array,
                // so coeff is a pair here and a single number in the neighbouring cases.
                return a("skill_damage2",
                         {{"coeff", {pick(5000, 15000), pick(0, 10000)}}, {"crit", 0}});
            case 3:
                return a("atk_damage", {{"coeff", pick(5000, 15000)}, {"value", pick(0, 100)}});
            case 4:
                return a(
                    "army_damage",
                    {{"is_self", pick(0, 1)}, {"coeff", pick(0, 800)}, {"damage", pick(0, 200)}});
            case 5:
                return a("buff_curarmy_damage",
                         {{"coeff", pick(0, 3000)}, {"damage", pick(0, 50)}});
            case 6:
                return a("life_max_percent_damage", {{"coeff", pick(0, 900)}});
            case 7:
                // One draw in five gives death_damage and the rest become a plain common_damage,
                // so with all 28 cases open only about one action in 140 kills outright.
                return pick(0, 4) == 0 ? a("death_damage", {})
                                       : a("common_damage", {{"coeff", 10000}});
            case 8:
                return a("fanji_damage", {{"value", pick(0, 300)}, {"coeff", pick(0, 5000)}});
            case 9:
                return a("skill_cure", {{"coeff", pick(0, 8000)}});
            case 10:
                return a("army_cure", {{"coeff", pick(0, 1000)}, {"value", pick(0, 100)}});
            case 11:
                return a("damage_cure", {{"coeff", pick(0, 5000)}});
            case 12:
                return a("fixed_cure", {{"value", pick(0, 500)}});
            case 13:
                return a("damage_fixed_cure", {{"coeff", pick(0, 5000)},
                                               {"value", pick(0, 50)},
                                               {"limit_by_damage", pick(0, 1)}});
            case 14:
                return a("life_max_percent_cure", {{"coeff", pick(0, 900)}});
            case 15:
                return a("relive", {{"coeff", pick(1000, 5000)}});
            case 16:
                // The amount may be negative here and in sub_anger, so both actions are also run
                // against their own direction. The anger bounds tested in checkStep have to hold
                // either way.
                return a("add_anger", {{"anger", pick(-50, 50)}});
            case 17:
                return a("sub_anger", {{"anger", pick(-50, 50)}});
            case 18:
                // The ids 501 to 507 are exactly the buffs that lines() defines, so an inserted
                // buff has a configuration line. The two ranges must be changed together.
                return a("insert_buff", {{"buff_id", pick(501, 507)},
                                         {"loop", pick(0, 3)},
                                         {"possible", pick(0, 10000)},
                                         {"trigger", pick(0, 2)},
                                         {"is_rely_src", pick(0, 1)}});
            case 19:
                return a("buff_attr", {{"key", of(kSafeKeys)}, {"value", pick(-300, 300)}});
            case 20:
                return a("trigger_buff_attr", {{"key", of(kSafeKeys)}, {"value", pick(-100, 100)}});
            case 21:
                return a("logic_attr", {{"key", of(kSafeKeys)}, {"value", pick(-10, 10)}});
            case 22:
                return a("logic_damage_attr", {{"key", of(kSafeKeys)},
                                               {"value", pick(0, 100)},
                                               {"per", pick(0, 20)},
                                               {"max", pick(-1, 500)}});
            case 23:
                return a("logic_death_attr", {{"key", of(kSafeKeys)},
                                              {"value", pick(0, 100)},
                                              {"per", pick(0, 2)},
                                              {"is_self", pick(0, 1)}});
            case 24:
                return a("effect_damage",
                         {{"fight_action", of(std::vector<int32_t>{0, 15, 16, 17, 19, 21, 23})},
                          {"effect_damage", pick(-12000, 5000)}});
            case 25:
                return pick(0, 1) ? a("effect_makedamage", {{"damage_effect", pick(-12000, 5000)}})
                                  : a("effect_damage_ft", {{"effect_damage", pick(-12000, 0)}});
            case 26:
                return a("double_attack", {{"rand", pick(0, 6000)}});
            default:
                // The ids 20001 to 20006 are defined in lines(), and a skill may draw its own id
                // or that of a skill leading back to it. Such chains are part of the termination
                // property.
                return a("use_skill", {{"skill_id", pick(20001, 20006)}});
        }
    }
    json randomGroup(bool allowSkillUse) {
        std::vector<json> actions;
        // The count is drawn once, in the initialiser, and then counted down. A draw in the loop
        // condition would be repeated on each pass and use up more of the stream.
        for (int i = pick(1, 3); i > 0; --i) actions.push_back(randomAction(allowSkillUse));
        json g = kit::group(of(kTargets), actions, pick(0, 3) == 0 ? 0 : 1);
        // One group in six loses its target key, so the absent key is covered as well. The target
        // has already been drawn by then and is simply dropped.
        if (pick(0, 5) == 0) g.erase("target");
        return g;
    }
    // Builds one line per skill, buff and passive under fixed ids. The actions and heroes pick
    // their references from the same ids, so an id removed here must also leave the ranges in
    // randomAction and hero.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        // 20001 to 20006 are the skills heroes carry and use_skill names; 10001 to 10003 are the
        // ones hero() hands to anger().
        for (int32_t id : {20001, 20002, 20003, 20004, 20005, 20006, 10001, 10002, 10003}) {
            std::vector<json> groups;
            for (int i = pick(1, 2); i > 0; --i) groups.push_back(randomGroup(true));
            out.push_back(kit::skillLine(id, groups));
        }
        for (int32_t id = 501; id <= 507; ++id) {
            std::vector<kit::BuffEvent> events;
            // A buff may have no event at all, one or two, and two events may share the same
            // moment.
            for (int i = pick(0, 2); i > 0; --i) {
                events.push_back(
                    {of(std::vector<std::string>{"add", "loop", "trigger"}), randomAction(false)});
            }
            std::vector<int32_t> status;
            // Two separate draws of one in four: the list is empty in 9 cases of 16, holds one of
            // the numbers in 6 and holds both in 1.
            if (pick(0, 3) == 0) status.push_back(1);
            if (pick(0, 3) == 0) status.push_back(4);
            // The second number is derived from the id, 501 giving 9501, so it differs from buff
            // to buff.
            out.push_back(kit::buffLine(id, 9000 + id, of(std::vector<int32_t>{0, 3, 5, 10}),
                                        status, events));
        }
        for (int32_t id : {2400, 3001, 3002, 3003, 3004}) {
            kit::PassiveLists l;
            // A lambda and not a value, so that each list which gets an entry has it drawn afresh.
            auto entry = [&] {
                return kit::passiveAction(
                    {randomGroup(id != 2400)}, pick(0, 2),
                    of(std::vector<int32_t>{3, 4, 13, 15, 20, 1}),
                    of(std::vector<int32_t>{0, 5000, 10000}),
                    of(std::vector<std::string>{"", "army_large", "army_less", "use_common_skill",
                                                "damage_big_army"}));
            };
            // This passive is fixed where the others are random: one entry in the cmd list that
            // revives its owner. Heroes can draw the id like any other passive, which brings
            // revivals into the battles even when no random action is a relive.
            if (id == 2400) {
                l.cmd.push_back(kit::passiveAction(
                    {kit::group("skill_target_self", {kit::action("relive", {{"coeff", 3000}})})},
                    1));
            } else {
                // Each of the five lists gets an entry with a chance of one in three, so a passive
                // with nothing in it occurs too, in 32 of 243 cases. The order of the pointers is
                // the order of the draws.
                for (auto* list : {&l.loop, &l.cmd, &l.init, &l.before, &l.every}) {
                    if (pick(0, 2) == 0) list->push_back(entry());
                }
            }
            out.push_back(kit::passiveLine(id, l));
        }
        return out;
    }
    // Common values are drawn for fighters and advisers alike before the two part ways. The index
    // given by the caller tells heroes apart, since the id is drawn and may repeat within a
    // report.
    Hero hero(int32_t point, int32_t index, bool adviser) {
        const int32_t life = pick(500, 6000);
        Hero h(point, index);
        h.life(life)
            .atk(pick(100, 900))
            .def(pick(0, 300))
            .id(pick(0, 3) == 0 ? 300100 + pick(0, 299) : 10000 + pick(0, 999))
            .sexOf(pick(1, 2))
            .skills(pick(20001, 20006), pick(0, 10000), pick(0, 4) == 0 ? 0 : pick(20001, 20006))
            .attr(pb::EM_HIT_RATING, pick(5000, 10000))
            .attr(pb::EM_DODGE_RATING, pick(0, 3000))
            .attr(pb::EM_CRIT_RATING, pick(0, 3000))
            .attr(pb::EM_PARRY_RATING, pick(0, 3000))
            .attr(pb::EM_BE_DAMAGE_ANGER_BACK, pick(0, 20))
            .attr(pb::EM_LIFE_BACK, pick(0, 500))
            .attr(pb::EM_ANGER_BACK, pick(0, 30))
            .attr(pb::EM_PARRY_DAMAGE_SUB, pick(0, 5000))
            .attr(pb::EM_HERO_ATK_TYPE, pick(1, 2));
        // The start anger never exceeds the second number passed to anger(), 3 for an adviser and
        // 100 for the others. checkStep holds Anger() to the same two limits, so these numbers and
        // its cap must agree.
        if (adviser) {
            h.adviser().id(500000 + index).anger(pick(10001, 10003), 3).startAnger(pick(0, 3));
        } else {
            h.anger(pick(10001, 10003), 100).startAnger(pick(0, 100));
        }
        // Up to two passives, drawn independently, so a hero may be given the same one twice.
        for (int i = pick(0, 2); i > 0; --i)
            h.passive(of(std::vector<int32_t>{2400, 3001, 3002, 3003, 3004}));
        return h;
    }
    pb::PBFightReport report() {
        ReportBuilder b;
        // Shared by all squares through the lambda's capture, so no two heroes of the report have
        // the same index, not even in different waves. The maps in checkStep are keyed by it and
        // rely on that.
        int32_t index = 1;
        auto square = [&](int32_t owner) {
            Square s;
            for (int32_t p = 0; p < 6; ++p) {
                // Each of the six places is filled in five cases of six, which leaves gaps in most
                // orders of battle.
                if (pick(0, 5) > 0) s.heroes.push_back(hero(p, index++, false));
            }
            // All six places stay empty once in 46656 squares. The test comes before the adviser
            // is added, so a square always has at least one ordinary hero and never consists of an
            // adviser alone.
            if (s.heroes.empty()) s.heroes.push_back(hero(0, index++, false));
            if (pick(0, 1)) s.heroes.push_back(hero(6, index++, true));
            return s.withPower(pick(0, 2)).withOwner(owner);
        };
        b.src(square(1));
        const int32_t waves = pick(1, 3);
        // The source square is built once and meets one to three opposing squares, whose owners
        // are 1000, 1001 and 1002.
        for (int32_t w = 0; w < waves; ++w) b.dec(square(1000 + w));
        // The last argument is false for the first wave and true for each later one.
        for (int32_t w = 0; w < waves; ++w) b.wave(0, w, w > 0);
        // The limit of 2 to 30 loops is read back from the report by playOnce as the bound for its
        // checks. The fixed 1700000000 returns in the key text rebuilt there.
        return b.loopMax(pick(2, 30))
            .breakDef(pick(0, 1000))
            .verify(1, 1700000000, pick(0, 99999), 1)
            .build();
    }
};

// Everything a battle produced, for comparisons.
struct Outcome {
    std::string endReports;
    std::string verify;
    // One encoded step record per request, with the steps of all waves in a single list.
    std::vector<std::string> steps;
    // The formation snapshots each wave starts with.
    std::vector<std::string> waves;
    bool operator==(const Outcome&) const = default;

    // One digest of everything the battle produced, in order, each piece with its length.
    std::string digest() const {
        // The length in front keeps the borders between pieces in the digest: "ab", "c" becomes
        // 2:ab1:c and "a", "bc" becomes 1:a2:bc, where plain joining would give abc for both. The
        // order of the pieces below is part of the recorded values too.
        std::string all;
        auto add = [&all](const std::string& bytes) {
            all += std::to_string(bytes.size());
            all += ':';
            all += bytes;
        };
        for (const auto& w : waves) add(w);
        for (const auto& s : steps) add(s);
        add(endReports);
        add(verify);
        return battle::md5UpperHex(all);
    }
};

// Looks at the engine from outside after each step. It refers to the engine without owning it, so
// it must not outlive it.
struct Checker {
    kit::Engine& e;
    int32_t loopMax;
    // The number of loops each finished wave took; playOnce compares their count and sum with the
    // verification data at the end.
    std::vector<int32_t> waveLoops;

    // Reads both squares from the logic on every call and skips empty places, so the result
    // follows the wave being played. Place 6 is the adviser's.
    std::vector<const battle::CSquareHero*> fighters() const {
        std::vector<const battle::CSquareHero*> out;
        for (const battle::CSquare* sq :
             {e.manager->logic().src_square, e.manager->logic().dec_square}) {
            for (int32_t p = 0; p < 7; ++p) {
                if (auto* h = sq->GetSquareHero(p)) out.push_back(h);
            }
        }
        return out;
    }

    // aliveBefore must be taken from the same fighters before the step is requested, since at()
    // throws for a hero missing from it. lastLoop is carried from step to step within a wave, so
    // the loop number may not fall between two steps either.
    void checkStep(const pb::PBCmdAct& step, const std::map<int32_t, bool>& aliveBefore,
                   int32_t& lastLoop) {
        const battle::CFightLogic& logic = e.manager->logic();
        std::map<int32_t, int> dead, relive;
        for (const auto& u : step.cmd_list()) {
            // An action id holds two numbers, type * 1000 + code: 1005 splits into type 1 and code
            // 5.
            const int32_t code = u.actionid() % 1000;
            const int32_t type = u.actionid() / 1000;
            EXPECT_TRUE(code >= 1 && code <= 24) << u.actionid();
            EXPECT_TRUE(type >= 0 && type <= 2) << u.actionid();
            EXPECT_NE(logic.GetHeroByIndex(u.heroindex()), nullptr) << u.heroindex();
            EXPECT_GE(u.loop(), lastLoop);
            // The floor of 1 allows a first loop even if the report's limit were zero or less; the
            // generated limits are all above it.
            EXPECT_LE(u.loop(), std::max(loopMax, 1));
            lastLoop = u.loop();
            if (code == pb::Dead) ++dead[u.heroindex()];
            if (code == pb::Relive) ++relive[u.heroindex()];
        }
        for (const battle::CSquareHero* h : fighters()) {
            EXPECT_GE(h->CurArmy(), 0);
            EXPECT_LE(h->CurArmy(), h->GetArmyCountMax()) << h->heroIndex;
            // These are the limits hero() sets, told apart by the hero's type in the engine and
            // not by its place.
            const int32_t cap = h->hero_type == pb::SQUARE_HERO_ADVISER ? 3 : 100;
            EXPECT_GE(h->Anger(), 0);
            EXPECT_LE(h->Anger(), cap);
            EXPECT_LE(h->buffList.size(), 10u);
            // With one revival in the step, a hero who was alive may show two deaths (2 <= 1 + 1),
            // and one who was already dead only one (1 <= 1 + 0).
            const bool wasAlive = aliveBefore.at(h->heroIndex);
            // One Dead unit per death: at most one more than the revivals of the step.
            EXPECT_LE(dead[h->heroIndex], relive[h->heroIndex] + (wasAlive ? 1 : 0))
                << h->heroIndex;
            // The other direction: a hero who went from living to dead must have at least one Dead
            // unit, so no death goes unreported.
            if (wasAlive && h->isDead()) {
                EXPECT_GE(dead[h->heroIndex], 1) << h->heroIndex;
            }
        }
        checkParse(step);
    }

    // Counts the units of the raw step on its own and compares the totals with what the parser
    // spread over its sections. A value may lie in any section and in either phase, but none may
    // be lost, doubled or altered.
    static void checkParse(const pb::PBCmdAct& step) {
        const auto sections = battle::FReportParse::parse(step);
        int attacks = 0, hurts = 0, cures = 0, angers = 0;
        // 64 bits, as the damage values of a whole step are added up and int32 could overflow.
        int64_t hurtSum = 0;
        for (const auto& u : step.cmd_list()) {
            switch (u.actionid() % 1000) {
                case pb::Attack:
                    ++attacks;
                    break;
                case pb::Hurt:
                    ++hurts, hurtSum += u.param();
                    break;
                case pb::Cure:
                    ++cures;
                    break;
                // Gains and losses are counted together because the parser puts both into its
                // morals lists.
                case pb::AngerAdd:
                case pb::AngerSub:
                    ++angers;
                    break;
                default:
                    break;
            }
        }
        // Each attack opens a further section beside the one that is always there: a step without
        // an attack gives one section, a step with two gives three.
        EXPECT_EQ(static_cast<int>(sections.size()), attacks + 1);
        int damageValues = 0, cureValues = 0, moralValues = 0;
        int64_t damageSum = 0;
        for (const auto& s : sections) {
            // The main and pre lists are added together, so the check does not depend on which
            // phase the parser chose for a value.
            for (const auto* list : {&s.damages(), &s.preDamages()}) {
                for (const auto& d : *list) {
                    damageValues += static_cast<int>(d.values().size());
                    for (int32_t v : d.values()) damageSum += v;
                }
            }
            for (const auto* list : {&s.cures(), &s.preCures()}) {
                for (const auto& c : *list) cureValues += static_cast<int>(c.values().size());
            }
            for (const auto* list : {&s.morals(), &s.preMorals()}) {
                for (const auto& m : *list) moralValues += static_cast<int>(m.values().size());
            }
            for (const auto& m : s.preMorals()) {
                for (int32_t v : m.values()) EXPECT_GE(v, 0) << "an anger loss in the pre phase";
            }
        }
        EXPECT_EQ(damageValues, hurts);
        // The count alone would miss a changed value: hurts of 30 and 50 must come back as two
        // values and also as a sum of 80.
        EXPECT_EQ(damageSum, hurtSum);
        EXPECT_EQ(cureValues, cures);
        EXPECT_EQ(moralValues, angers);
    }
};

// With `plainSteps`, each step is asked for as the engine's own units (requestStep), whose
// protobuf form is then made here, instead of as a protobuf record.
Outcome playOnce(kit::Engine& e, const pb::PBFightReport& report, bool check,
                 bool plainSteps = false);

// Plays the battle `runs` times on one engine, the generator seeded afresh each time, and gives
// the last run's outcome (a run after the first reuses what the earlier ones left behind).
Outcome play(const std::vector<std::string>& lines, const pb::PBFightReport& report, uint32_t seed,
             bool check, int runs = 1, bool plainSteps = false) {
    kit::Engine e(lines, "abc");
    SeededRandom random(seed);
    // Replace the scripted generator with the seeded one.
    e.manager = std::make_unique<battle::CFightManager>(
        e.skills, random, e.log, battle::FightVerifySettings{"abc", [] { return 77; }});
    // The earlier battles are played without checks and their outcomes dropped; they serve to
    // leave used state in the engine. With runs at 1 the loop does nothing.
    for (int run = 1; run < runs; ++run) {
        random = SeededRandom(seed);
        playOnce(e, report, false);
    }
    // Reseeding assigns to the very object the manager was built with. Without it the last battle
    // would go on from wherever the previous one left the stream and could not match a first run.
    random = SeededRandom(seed);
    return playOnce(e, report, check, plainSteps);
}

// Drives the engine in the order it expects: the report once, then InitFight for each wave, steps
// until that wave is won or lost, and the verification and end reports after the last wave. With
// check off the same data is collected, but nothing is asserted about it.
Outcome playOnce(kit::Engine& e, const pb::PBFightReport& report, bool check, bool plainSteps) {
    e.manager->InitFightMsg(report);
    Checker checker{e, report.fight_loop_max(), {}};
    Outcome out;
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    // Stands if no wave starts at all, so such a battle counts as lost.
    Ret last = Ret::Lose;
    int srcDeaths = 0;
    // A result other than 0 ends the battle here; a lost wave ends it at the bottom of the loop,
    // with later waves never started.
    while (e.manager->InitFight(all, s, d) == 0) {
        out.waves.push_back(*protocol::encode(all));
        // Starts again at 0 because each wave counts its loops from the beginning.
        int32_t lastLoop = 0;
        int guard = 0;
        while (true) {
            std::map<int32_t, bool> aliveBefore;
            // Must come before the request below, which changes who is alive.
            for (const auto* h : checker.fighters()) aliveBefore[h->heroIndex] = h->isLiving();
            pb::PBCmdAct step;
            if (plainSteps) {
                // A span owns nothing, so the units are copied into the record at once, before the
                // engine is called again. All four fields are carried over, which lets the encoded
                // bytes equal those of the other branch.
                std::span<const battle::CmdUnit> units;
                last = e.manager->requestStep(units);
                for (const battle::CmdUnit& u : units) {
                    pb::PBCmdUnit* o = step.add_cmd_list();
                    o->set_loop(u.loop);
                    o->set_actionid(u.actionId);
                    o->set_heroindex(u.heroIndex);
                    o->set_param(u.param);
                }
            } else {
                last = e.manager->RequestCommand(step);
            }
            out.steps.push_back(*protocol::encode(step));
            if (check) checker.checkStep(step, aliveBefore, lastLoop);
            for (const auto& u : step.cmd_list()) {
                // Counts deaths and not dead heroes: one who falls, is revived and falls again
                // adds two. The sum runs over all waves and is compared with srcDie below.
                if (u.actionid() % 1000 == pb::Dead &&
                    e.manager->logic().src_square->GetSquareHeroByIndex(u.heroindex())) {
                    ++srcDeaths;
                }
            }
            if (last == Ret::Win || last == Ret::Lose) break;
            // Stops a wave that never ends at its 5001st undecided step. The outcome returned then
            // lacks the end reports and verification, but the test has already failed.
            if (++guard > 5000) {
                ADD_FAILURE() << "wave did not end";
                return out;
            }
        }
        if (check) {
            EXPECT_LE(e.manager->Loop(), std::max(report.fight_loop_max(), 1));
            checker.waveLoops.push_back(e.manager->Loop());
            // Stepping again changes nothing.
            pb::PBCmdAct again;
            // The size is noted before the extra request, since a finished wave must not enter its
            // target a second time when asked again.
            const size_t targets = e.manager->verify().targetList().size();
            EXPECT_EQ(e.manager->RequestCommand(again), last);
            EXPECT_EQ(e.manager->verify().targetList().size(), targets);
        }
        // After a win the loop goes on to InitFight for the next wave.
        if (last == Ret::Lose) break;
    }
    pb::PBFightVerify v;
    e.manager->GetFightVerifyPB(v);
    pb::PBFightEndReportList list;
    int32_t srcDie = 0, decDie = 0;
    e.manager->RequestFightReport(list, srcDie, decDie);
    out.endReports = *protocol::encode(list);
    out.verify = *protocol::encode(v);
    if (check) {
        EXPECT_EQ(srcDie, srcDeaths);
        const int32_t total =
            std::accumulate(checker.waveLoops.begin(), checker.waveLoops.end(), 0);
        // The index covers the whole battle: waves of 4 and 7 loops give 11.
        EXPECT_EQ(v.index(), total);
        EXPECT_EQ(e.manager->verify().targetList().size(), checker.waveLoops.size());
        EXPECT_EQ(v.fight_result(), last == Ret::Win ? 1 : 0);
        std::string targets;
        // Each id is followed by a colon, the last one included, so 3 and 8 become 3:8: in the
        // text.
        for (int32_t id : e.manager->verify().targetList()) targets += std::to_string(id) + ":";
        // Rebuilt by hand from the parts, for instance abc;77;1700000000;3:8:;true;11;42 for a win
        // in 11 loops with random value 42. Separators and order matter, as the key is the MD5 of
        // exactly this text.
        const std::string text =
            "abc;77;1700000000;" + targets + ";" + (last == Ret::Win ? "true" : "false") + ";" +
            std::to_string(total) + ";" + std::to_string(report.fight_verify().rand_value());
        EXPECT_EQ(v.key_string(), text);
        EXPECT_EQ(v.key(), battle::md5UpperHex(text));
    }
    return out;
}

TEST(Properties, SeededRandomBattlesKeepEveryInvariantAndRepeatExactly) {
    engine::Log::setConsoleOutput(false);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Generator g(seed);
        // lines() comes before report() in both seeded tests, as they share the generator's
        // stream; swapped, the same seed would build another battle.
        const auto lines = g.lines();
        const auto report = g.report();
        // The battle's seed differs from the generator's, 3 giving 23757, so the fight does not
        // replay the numbers its configuration was drawn from. Only the first run is checked, so
        // the equality below also shows that the checks, with their extra request after each wave,
        // leave no trace in the outcome.
        const Outcome first = play(lines, report, seed * 7919u, true);
        const Outcome second = play(lines, report, seed * 7919u, false);
        EXPECT_TRUE(first == second) << "seed " << seed;
        // Also true after a failed EXPECT inside play, so the loop stops at the first bad seed.
        // The console output is turned back on first because FAIL leaves the function at once.
        if (HasFailure()) {
            engine::Log::setConsoleOutput(true);
            FAIL() << "first failing seed " << seed;
        }
    }
    engine::Log::setConsoleOutput(true);
}

// What the seeded battles compute, recorded once: a change to the engine that is meant to make
// it faster must leave every snapshot, step record, end report and digest exactly as it was.
TEST(Properties, SeededBattlesComputeExactlyTheRecordedRecords) {
    engine::Log::setConsoleOutput(false);
    // One digest per seed, with seed 1 at index 0, so the table must have as many entries as the
    // loop has seeds. The digests depend on the generator above as much as on the engine.
    static const char* const kRecorded[] = {
        "131C18B2EC177FD0A5042CBD3ABF88CC", "B8FADE5CE79028EA76AE73864430E548",
        "45CEDC609348629567A2C7EE2DDEEF3D", "ADF14FA36744C6B5BBDCA3CEA9327433",
        "2979B55FE85A74CA45D3EEA6D6B24D16", "968C20E8B1E5B7F3C6C8D1E6028A9B31",
        "015D70F17363DE6E7B3A252868C900DF", "8829EC701226F5B83DCB1A034F4263EC",
        "465C93247CFF28798D13A0E7AFE05CDE", "BAA38A5F16539BE83E49E1F679305D0D",
        "BF41FA51D90A81DB03596690A571718C", "2925DB8C2E712D29A98F1CCFFA32F637",
        "6A1485390C777E10DFB56D043924D0FC", "A7C75077FCCD1CC973BC450053133EB7",
        "AFB6CCC5DD374DE96DABB335D58A33D6", "C0C8CFF2E2E4CA4E7114AE7BC7578C38",
        "E029783F579C1A9E0990E351829CD62B", "9A71462914D4F955FF9093D1374F9E30",
        "7AD85FF70DF0894E69CC4072EAA24DD4", "93BBE6A0111CF1731F6F93935FE60A31",
        "2DCC6698239E6E32D5A9437791C65429", "57FC170B84867F35112C48DFA5905DD7",
        "B8235842B50DB9777E34B536DCF06F92", "7CFC680894EB3C01977A55C020A94906",
        "8AE3CAAEC453B89FE5D719CB55755984", "A71CAD2D456EC410809632DA100A4588",
        "1AFBAE03397A21DB4E61CD7948EF625D", "01523C885BEA8860EB17FC6E99207F17",
        "A1295D005B9779526362571226560BDB", "E196AF49DC4D2F325A4B1BD9C5CF639F",
        "94B1E8E301450493E12439199D02CCA0", "BAC7E548F03B815BB52392F1829041FB",
        "858B53559E456CB6622BCDADC4BB70A2", "FBF4447452BA806C926D47D9DBA91BB6",
        "DD3C0001F78D9148FE0F47CB1DE9986A", "0F824228B325A9792078604F81A461D5",
        "90392DC449575D40F7E8F18822678A3A", "AD1B3F0291C5CF23500CF631411AE747",
        "8387725E33108A3026A2F599BC84477C", "1410C8F47821E2F13652AD626A535049",
    };
    std::string recorded;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Generator g(seed);
        const auto lines = g.lines();
        const auto report = g.report();
        const Outcome outcome = play(lines, report, seed * 7919u, false);
        // Collected in the form of the table's own entries and printed only on failure. The
        // comparisons below are EXPECT and not ASSERT, so all 40 seeds still run and the printout
        // is complete.
        recorded += "\"" + outcome.digest() + "\",\n";
        EXPECT_EQ(outcome.digest(), kRecorded[seed - 1]) << "seed " << seed;
        // The same battle once more on the engine that has just played it.
        EXPECT_EQ(play(lines, report, seed * 7919u, false, 2).digest(), kRecorded[seed - 1])
            << "seed " << seed << ", second battle on one engine";
        // Asked for as the engine's own units, the steps are the same.
        EXPECT_EQ(play(lines, report, seed * 7919u, false, 1, true).digest(), kRecorded[seed - 1])
            << "seed " << seed << ", steps as plain units";
    }
    engine::Log::setConsoleOutput(true);
    if (HasFailure()) std::cout << recorded;
}

// The generator's draws against the standard twister and the plain reduction (two divisions a
// draw), with spans that change from draw to draw: the smallest, powers of two, the battle's
// 10000, odd spans near 2^31 and the whole 32-bit range; float draws in between.
TEST(Properties, SeededDrawsAreThoseOfTheStandardTwisterAndTheReductionByDivision) {
    const std::vector<std::pair<int32_t, int32_t>> ranges = {{0, 10000},
                                                             {0, 1},
                                                             {5, 6},
                                                             {0, 2},
                                                             {-3, 4},
                                                             {0, 1024},
                                                             {0, 10000},
                                                             {1, 1 << 30},
                                                             {0, 2147483647},
                                                             {-1, 2147483647},
                                                             {INT32_MIN, INT32_MAX},
                                                             {INT32_MIN, 0},
                                                             {0, 3},
                                                             {0, 10000}};
    std::mt19937 reference(99);
    SeededRandom random(99);
    for (int i = 0; i < 200000; ++i) {
        const auto [lo, hi] = ranges[static_cast<size_t>(i) % ranges.size()];
        // Taken in 64 bits because hi - lo can exceed int32: INT32_MIN to INT32_MAX gives
        // 4294967295.
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
        // The largest multiple of span up to 2^32. For 10000 the rest is 7296, so draws from
        // 4294960000 upwards are refused and each remainder stays equally likely. For powers of
        // two nothing is refused and the limit is 2^32 itself, which needs the 64-bit type.
        const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
        uint64_t v = 0;
        // A refused draw still uses up an output, so both sides must refuse the same ones to stay
        // in step. A span of 1 also takes an output, though its result is fixed.
        do {
            v = reference();
        } while (v >= limit);
        const int32_t expected = static_cast<int32_t>(lo + static_cast<int64_t>(v % span));
        // ASSERT, because after one mismatch the two streams may be out of step and later
        // differences would say nothing.
        ASSERT_EQ(random.range(lo, hi), expected)
            << "draw " << i << " in [" << lo << ", " << hi << ")";
        if (i % 7 == 0) {
            // Dividing by 2^32 - 1 lets the unit reach both 0 and 1, so the float range includes
            // its upper end, unlike the integer one. One output is used and none refused; the sum
            // is made in double and rounded to float once.
            const double unit = static_cast<double>(reference()) / 4294967295.0;
            ASSERT_EQ(random.range(-2.5f, 4.0f), static_cast<float>(-2.5f + 6.5f * unit))
                << "float draw after draw " << i;
        }
    }
    // The twister itself, across several twists of its state, and reseeded in the middle of a
    // block of outputs (nothing of the old seed's block may be drawn after it).
    battle::Mt19937 own(7);
    // The twister makes its outputs in blocks of 624, so 100 draws leave it inside the first block
    // when the first reseeding comes.
    for (int i = 0; i < 100; ++i) own();
    for (uint32_t seed : {0u, 1u, 5489u, 4294967295u}) {
        std::mt19937 standard(seed);
        own.seed(seed);
        // 2000 draws are three full blocks and 128 outputs of a fourth, so each following seed is
        // also set in the middle of a block.
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(own(), standard()) << "seed " << seed;
    }
    // The remainder alone, at the edges of the operands.
    for (uint32_t span : {1u, 2u, 3u, 7u, 10000u, 65536u, 2147483647u, 2147483649u, 4294967295u}) {
        // The values around the span are where a quotient off by one would show. For the largest
        // span, span + 1 wraps to 0, which is well defined for unsigned numbers.
        for (uint32_t x :
             {0u, 1u, span - 1, span, span + 1, 2147483648u, 4294967294u, 4294967295u}) {
            // The multiplier is computed once from the span and then stands in for the division;
            // it must give the exact remainder, such as 7295 for 4294967295 mod 10000.
            EXPECT_EQ(battle::remainderByMagic(x, battle::remainderMagic(span), span), x % span)
                << x << " mod " << span;
        }
    }
}

}  // namespace

// Target selection: matching, the building blocks and the named functions, plus a property run
// over random formations.
#include <gtest/gtest.h>

#include <set>

#include "battle/logic/skill_target.h"
#include "battle/logic/square.h"
#include "test_kit.h"

namespace {

using battle::CSkillTarget;
using battle::CSquare;
using battle::stSquare;
using battle::stTarget;
using kit::Hero;
namespace pb = module_fight;

// Builds formations from pairs of point and life and checks which points the target functions pick
// from them. The fixture's square and select helpers carry most tests: one fills a CSquare, the
// other runs CSkillTarget::GetTarget by name and returns the points in the order chosen. Points 0
// to 2 are the front row, 3 to 5 the back row, and a point's column is its remainder by 3; point 6
// is the adviser, who stands outside that grid. Random picks are scripted, so a draw can be traced
// to its point, except in the last test, which uses a seeded generator.
class Targets : public testing::Test {
protected:
    battle::FLog log;
    // Declared after log because it is constructed with it, and members are built in the order of
    // their declaration.
    battle::CSkillMgr skills{log};

    // A formation with fighters at the points given (life per point; 0 for a dead fighter).
    std::unique_ptr<CSquare> square(std::vector<std::pair<int32_t, int32_t>> pointLife,
                                    int32_t firstIndex = 1) {
        kit::Square s;
        int32_t index = firstIndex;
        for (auto [p, life] : pointLife)
            s.heroes.push_back(Hero(p, index++).life(life).lifeMax(1000));
        // The formation is constructed on the fixture's skill store, so it must not be kept beyond
        // the test that made it.
        auto out = std::make_unique<CSquare>(skills);
        out->Init4Square(s.build());
        return out;
    }

    std::vector<int32_t> select(const std::string& name, CSquare* own, CSquare* enemy,
                                int32_t point, kit::ScriptedRandom& random) {
        stTarget target;
        CSkillTarget::GetTarget(stSquare{own, enemy, point}, target, name, random);
        // The order of the list is kept, so the expected vectors check the order of the targets as
        // well as the choice.
        return {target.pList.begin(), target.pList.end()};
    }
    std::vector<int32_t> select(const std::string& name, CSquare* own, CSquare* enemy,
                                int32_t point) {
        kit::ScriptedRandom none;
        return select(name, own, enemy, point, none);
    }
};

// From point 4 the front row is empty and so is 4 itself, and the search settles on 3, not 5. In
// the full formation a back-row point is matched with the front of its column, as 5 with 2, and
// points outside 0 to 5 get -1. A dead fighter in the own column is passed over: from 1 the match
// is 2.
TEST_F(Targets, MatchingLooksAtTheFrontRowFirstFromTheOwnColumn) {
    auto enemy = square({{3, 100}, {5, 100}});
    EXPECT_EQ(CSkillTarget::GetMatchPoint(enemy.get(), 4), 3);
    auto full = square({{0, 100}, {1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}});
    for (auto [from, expected] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, -1}, {-1, -1}}) {
        EXPECT_EQ(CSkillTarget::GetMatchPoint(full.get(), from), expected) << from;
    }
    auto dead = square({{1, 0}, {2, 100}});
    EXPECT_EQ(CSkillTarget::GetMatchPoint(dead.get(), 1), 2);
}

TEST_F(Targets, NamedFunctionsOnFixedFormations) {
    // The dead fighter at own point 1 still acts in several cases, and functions that pick living
    // fighters on the own side must leave it out.
    auto own = square({{0, 500}, {1, 0}, {3, 200}, {4, 900}});
    auto enemy = square({{0, 300}, {1, 100}, {2, 100}, {4, 700}, {5, 100}}, 10);
    struct Case {
        const char* name;
        int32_t point;
        std::vector<int32_t> expected;
    };
    // The three enemies with life 100 are taken in point order, 1, 2, 5. With "except_self" from
    // point 1, the enemy at point 1 is skipped although it is on the other side, because the rule
    // compares point numbers, so 2 is chosen. "geshandaniu" takes the match and the fighter behind
    // it: 1 and 4 from point 1, but 0 alone from point 0, as point 3 is empty. An unknown name
    // selects nothing.
    const std::vector<Case> cases = {
        {"skill_target_des_one", 1, {1}},
        {"skill_target_des_col", 1, {1, 4}},
        {"skill_target_des_row", 4, {0, 1, 2}},
        {"skill_target_des_all", 0, {0, 1, 2, 4, 5}},
        {"skill_target_des_all", 6, {0, 1, 2, 4, 5}},
        {"skill_target_des_back", 0, {4, 5}},
        {"skill_target_des_four", 2, {0, 1, 2, 5}},
        {"skill_target_des_three_life_less", 0, {1, 2, 5}},
        {"skill_target_des_one_life_less", 0, {1}},
        {"skill_target_des_one_life_less_except_self", 1, {2}},
        {"skill_target_des_one_life_most", 0, {4}},
        {"skill_target_des_one_back", 2, {5}},
        {"skill_target_des_one_back", 6, {4}},
        {"skill_target_des_geshandaniu", 1, {1, 4}},
        {"skill_target_des_geshandaniu", 0, {0}},
        {"skill_target_des_and_life_less", 1, {1, 2}},
        {"skill_target_des_and_life_less", 0, {0, 1}},
        {"skill_target_self", 1, {1}},
        {"skill_target_self_before", 3, {0}},
        {"skill_target_self_back", 0, {3, 4}},
        {"skill_target_self_all", 0, {0, 3, 4}},
        {"skill_target_src_one_life_less", 0, {3}},
        {"no_such_function", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(select(c.name, own.get(), enemy.get(), c.point), c.expected)
            << c.name << " from " << c.point;
    }
}

// A key is ten times the life plus the point, and the point is read back as the remainder by 10.
// Point 1 with life 1000 gives 10001, which reads back as 1; the wrapped key is negative and sorts
// first, hence -6 before 1 in the last check.
TEST_F(Targets, LifeKeysAre32BitAsTheServerFormsThem) {
    // 10 * 300,000,000 wraps the key of point 0 to -1294967296: most life then picks point 1,
    // and least life reads the point -6 back, which holds nobody.
    auto big = square({{0, 300000000}, {1, 1000}});
    auto own = square({{0, 100}});
    EXPECT_EQ(select("skill_target_des_one_life_most", own.get(), big.get(), 0),
              std::vector<int32_t>{1});
    EXPECT_EQ(select("skill_target_des_one_life_less", own.get(), big.get(), 0),
              std::vector<int32_t>{-6});
    EXPECT_EQ(select("skill_target_des_three_life_less", own.get(), big.get(), 0),
              (std::vector<int32_t>{-6, 1}));
}

// The point in the last digit of the key settles equal life: points 2 and 5 with life 100 give
// 1002 and 1005, so the lowest key belongs to 2 and the highest to 5.
TEST_F(Targets, TiesAndEdgeRows) {
    // Equal least life at points 2 and 5: least picks 2, most (they are also the most) picks 5.
    auto tie = square({{2, 100}, {5, 100}});
    auto own = square({{0, 100}});
    EXPECT_EQ(select("skill_target_des_one_life_less", own.get(), tie.get(), 0),
              std::vector<int32_t>{2});
    EXPECT_EQ(select("skill_target_des_one_life_most", own.get(), tie.get(), 0),
              std::vector<int32_t>{5});
    // Back row dead: the front row.
    auto frontOnly = square({{0, 100}, {2, 50}, {3, 0}, {4, 0}});
    EXPECT_EQ(select("skill_target_des_back", own.get(), frontOnly.get(), 0),
              (std::vector<int32_t>{0, 2}));
    // Matched enemy in the back row: no one behind it.
    auto back = square({{4, 100}, {1, 0}});
    EXPECT_EQ(select("skill_target_des_geshandaniu", own.get(), back.get(), 1),
              std::vector<int32_t>{4});
    // No match at all: the column, row, four and pierce functions select nothing.
    auto empty = square({{0, 0}});
    for (const char* name : {"skill_target_des_col", "skill_target_des_row",
                             "skill_target_des_four", "skill_target_des_geshandaniu"}) {
        EXPECT_TRUE(select(name, own.get(), empty.get(), 0).empty()) << name;
    }
}

TEST_F(Targets, RandomFillDrawsByIndexAndDropsDeadCandidates) {
    auto own = square({{0, 100}});
    auto enemy = square({{1, 0}, {3, 100}, {5, 100}});
    kit::ScriptedRandom r;
    // An adviser's des_one: candidates 0..5; index 1 (point 1, dead) is dropped, then index 2
    // of [0,2,3,4,5] is point 3.
    r.push({1, 2});
    EXPECT_EQ(select("skill_target_des_one", own.get(), enemy.get(), 6, r),
              std::vector<int32_t>{3});
    ASSERT_EQ(r.draws(), 2);
    EXPECT_EQ(r.calls()[0], std::make_pair(0, 6));
    EXPECT_EQ(r.calls()[1], std::make_pair(0, 5));

    // The matched enemy first, then two random others.
    kit::ScriptedRandom r3;
    // The match is 3, which leaves 0, 1, 2, 4 and 5 as candidates. Drawing index 0 each time drops
    // 0, 1, 2 and 4, where nobody is alive, and then takes 5. That uses all five draws, and the
    // list ends with two targets because no candidate remains.
    r3.push({0, 0, 0, 0, 0});
    EXPECT_EQ(select("skill_target_des_random_three", own.get(), enemy.get(), 0, r3),
              (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(r3.draws(), 5);

    // "except match" does not leave the match out.
    kit::ScriptedRandom r1;
    // Index 3 of the full list 0 to 5 is point 3, the match itself, and it is accepted.
    r1.push({3});
    EXPECT_EQ(select("skill_target_des_random_one_except_match", own.get(), enemy.get(), 0, r1),
              std::vector<int32_t>{3});

    // Own side, without the actor itself.
    auto mine = square({{0, 100}, {2, 100}});
    kit::ScriptedRandom r2;
    // With the actor's point 0 taken out the candidates are 1 to 5: the first draw hits the empty
    // point 1 and drops it, the second takes 2.
    r2.push({0, 0});
    EXPECT_EQ(select("skill_target_src_random_one_except_self", mine.get(), enemy.get(), 0, r2),
              std::vector<int32_t>{2});
}

TEST_F(Targets, SelfIgnoresLifeAndAnAdviserPicksARandomOwnFighter) {
    auto own = square({{0, 0}, {2, 100}, {6, 100}});
    auto enemy = square({{0, 100}}, 10);
    EXPECT_EQ(select("skill_target_self", own.get(), enemy.get(), 0), std::vector<int32_t>{0});
    kit::ScriptedRandom r;
    r.push({0, 1});  // point 0 is dead and dropped; index 1 of [1..5] is point 2
    EXPECT_EQ(select("skill_target_self", own.get(), enemy.get(), 6, r), std::vector<int32_t>{2});
}

// Of the fighters with sex 1, 300150 is left out while 10001 and 300300 stay, giving points 0 and
// 2. Of those with sex 2, 300250 and 300199 are left out and 20001 stays, giving point 4. These
// functions look at the own side alone, so the enemy may be null.
TEST_F(Targets, SexFiltersLeaveOutTheTwoHeroineRanges) {
    kit::Square s{Hero(0, 1).sexOf(1).id(10001),  Hero(1, 2).sexOf(1).id(300150),
                  Hero(2, 3).sexOf(1).id(300300), Hero(3, 4).sexOf(2).id(300250),
                  Hero(4, 5).sexOf(2).id(20001),  Hero(5, 6).sexOf(2).id(300199)};
    CSquare own(skills);
    own.Init4Square(s.build());
    EXPECT_EQ(select("skill_target_self_all_male", &own, nullptr, 0), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(select("skill_target_self_all_female", &own, nullptr, 0), std::vector<int32_t>{4});
}

// Life is compared as a share of 10000: 2000000000 * 10000 / 2100000000 is 9523, and the product,
// 20000000000000, does not fit in 32 bits. A maximum of 0 counts as share 0 and must not be
// divided by, so the fighter at point 2 is the weakest.
TEST_F(Targets, ShareOfLifeUsesSixtyFourBitRatios) {
    kit::Square s{Hero(0, 1).life(2000000000).lifeMax(2100000000), Hero(1, 2).life(5).lifeMax(10),
                  Hero(2, 3).life(1).lifeMax(0)};
    CSquare own(skills);
    own.Init4Square(s.build());
    // Ratios: 9523, 5000, 0 (maximum 0).
    EXPECT_EQ(select("skill_target_src_one_life_less", &own, nullptr, 0), std::vector<int32_t>{2});
}

// The living look-ups are answered from the formation's own record of its living points: it
// must follow every change of life, the fighters read again and the fighters set aside.
TEST_F(Targets, LivingLookUpsFollowEveryChangeOfLife) {
    auto own = square({{0, 100}, {1, 0}, {2, 100}});
    auto living = [&] {
        std::vector<int32_t> points;
        // The scan starts below the first point and ends beyond the last, so it also checks that
        // getSquareHero answers null outside the formation. GetSquareHero, with a capital G,
        // returns dead fighters too.
        for (int32_t p = -1; p <= CSquare::HERO_MAX_COUNT; ++p) {
            if (own->getSquareHero(p) != nullptr) points.push_back(p);
        }
        return points;
    };
    EXPECT_EQ(living(), (std::vector<int32_t>{0, 2}));
    ASSERT_NE(own->GetSquareHero(1), nullptr);  // the dead fighter still stands there

    battle::CSquareHero* first = own->GetSquareHero(0);
    battle::CSquareHero* third = own->GetSquareHero(2);
    first->CostArmy(100);
    EXPECT_EQ(living(), std::vector<int32_t>{2});
    EXPECT_FALSE(own->isLost());
    // The cost is larger than the fighter's 100 life: it ends up dead like the one that lost
    // exactly its life, and with no one living the formation counts as lost.
    third->CostArmy(500);
    EXPECT_EQ(living(), std::vector<int32_t>{});
    EXPECT_TRUE(own->isLost());
    // Healing a dead fighter brings its point back among the living and takes back the lost state,
    // so neither may be treated as final.
    own->GetSquareHero(1)->CureArmy(40);
    EXPECT_EQ(living(), std::vector<int32_t>{1});
    EXPECT_FALSE(own->isLost());

    // Read again over the same points: the point follows the fighter read there.
    kit::Square again;
    // The new fighters turn the state of both points round: 0 was dead and becomes living, 1 was
    // living and becomes dead. A record that merely added living points would still list 1.
    again.heroes.push_back(Hero(0, 7).life(50).lifeMax(1000));
    again.heroes.push_back(Hero(1, 8).life(0).lifeMax(1000));
    ASSERT_EQ(own->Init4Square(again.build()), 0);
    EXPECT_EQ(living(), std::vector<int32_t>{0});

    // Fighters set aside for reuse change nothing when their life changes.
    battle::CSquareHero* setAside = own->GetSquareHero(0);
    // The pointers taken before are used after this call, which works because the storage of the
    // fighters is kept. Setting life on them must not mark points 0 and 2 as living in a formation
    // that no longer holds them.
    own->ResetKeepingStorage();
    EXPECT_EQ(living(), std::vector<int32_t>{});
    setAside->setCurArmy(500);
    third->setCurArmy(500);
    EXPECT_EQ(living(), std::vector<int32_t>{});
    EXPECT_TRUE(own->isLost());

    kit::Square one;
    one.heroes.push_back(Hero(4, 9).life(10).lifeMax(1000));
    ASSERT_EQ(own->Init4Square(one.build()), 0);
    EXPECT_EQ(living(), std::vector<int32_t>{4});
    EXPECT_EQ(own->getSquareHero(4)->heroIndex, 9);
}

TEST_F(Targets, RandomFormationsYieldOnlyLivingDistinctPointsInRange) {
    battle::SeededRandom seeds(2024);
    // "skill_target_self" has to stay out of this list: it returns the actor's point even when the
    // actor is dead, which would break the check for living targets.
    const std::vector<std::string> names = {"skill_target_des_one",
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
                                            "skill_target_self_before",
                                            "skill_target_self_back",
                                            "skill_target_self_all",
                                            "skill_target_src_one_life_less",
                                            "skill_target_src_random_one_except_self",
                                            "skill_target_self_all_male",
                                            "skill_target_self_all_female"};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<int32_t, int32_t>> a, b;
        for (int32_t p = 0; p < 7; ++p) {
            // A point may be left empty, and the first factor can be 0, which puts a dead fighter
            // there. Life stays far too small for the 32-bit keys to wrap, so a point outside the
            // range would be a real failure.
            if (seeds.range(0, 3) > 0) a.emplace_back(p, seeds.range(0, 3) * seeds.range(1, 500));
            if (seeds.range(0, 3) > 0) b.emplace_back(p, seeds.range(0, 3) * seeds.range(1, 500));
        }
        auto own = square(a);
        auto enemy = square(b, 10);
        const int32_t point = seeds.range(0, 7);
        for (const std::string& name : names) {
            stTarget target;
            // Selections draw from the same generator as the formations, so adding, removing or
            // moving a name changes the formations of later rounds. The fixed seed makes a failing
            // run repeatable.
            CSkillTarget::GetTarget(stSquare{own.get(), enemy.get(), point}, target, name, seeds);
            std::set<int32_t> seen;
            int32_t last = -1;
            // The four functions named here must list their points in ascending order. Others may
            // not: those that begin with the match or sort by life can put a higher point first.
            const bool sortedTable =
                name == "skill_target_des_all" || name == "skill_target_self_all" ||
                name == "skill_target_des_col" || name == "skill_target_des_row";
            for (int32_t p : target.pList) {
                EXPECT_TRUE(p >= 0 && p <= 5) << name;
                EXPECT_TRUE(seen.insert(p).second) << name;
                // GetTarget also sets which formation the points belong to, so the same check
                // serves functions that pick from the own side and from the enemy.
                EXPECT_NE(target.square->getSquareHero(p), nullptr) << name << " point " << p;
                if (sortedTable) {
                    EXPECT_GT(p, last) << name;
                }
                last = p;
            }
        }
    }
}

}  // namespace

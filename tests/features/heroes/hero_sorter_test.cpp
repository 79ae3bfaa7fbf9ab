// Hero sorting against a table of heroes, some without table records: the orders of each sort
// key and direction, the multi-key sorter, and the strict weak order every sort relies on.
#include <algorithm>
#include <functional>

#include "features/heroes/hero_sorter.h"
#include "features/heroes/hero_sorter_new.h"
#include "heroes_fixture.h"

namespace heroestest {
namespace {

using app::hero_data::HeroSortOrder;
using app::hero_data::HeroSortType;
using Heroes = std::vector<module_hero::PBHero>;

// Aptitude has no field here: the sorter gets it through heroId from the loaded tables, so a row
// whose id has no record, such as 8001, has no aptitude to compare.
struct Row {
    int pos, heroId, level, atk, def, hp, time;
    bool protect;
};

// Aptitudes by hero: 1001 12, 1011 15, 1002 13, 1012 13, 1003 14; 8001 and 8002 have no record.
const std::vector<Row> kRows = {
    {1, 1003, 10, 50, 30, 900, 40, false}, {2, 1001, 30, 70, 10, 500, 10, true},
    {3, 8001, 20, 70, 20, 700, 30, false}, {4, 1012, 30, 40, 40, 600, 20, true},
    {5, 1002, 20, 60, 20, 800, 50, false}, {6, 8002, 10, 50, 30, 900, 60, false},
    {7, 1011, 40, 90, 50, 100, 70, false},
};

// Converts the rows in table order, so heroes[i] holds pack position i + 1, and tests below index
// the list on that basis. Positions must stay distinct, since they are both the package key and
// the final tie-breaker.
Heroes tableHeroes() {
    Heroes heroes;
    for (const Row& r : kRows) {
        module_hero::PBHero h;
        h.set_pack_pos(r.pos);
        h.mutable_base_info()->set_hero_id(r.heroId);
        h.mutable_base_info()->set_hero_level(r.level);
        h.mutable_base_info()->set_get_time(r.time);
        h.mutable_base_info()->set_is_protect(r.protect);
        h.mutable_fight_info()->set_atk(r.atk);
        h.mutable_fight_info()->set_wuli_def(r.def);
        h.mutable_fight_info()->set_hp(r.hp);
        heroes.push_back(h);
    }
    return heroes;
}

// Reduces a list to its pack positions. They are unique in the table, so equal results mean the
// same heroes in the same order.
std::vector<int> positions(const Heroes& heroes) {
    std::vector<int> out;
    for (const auto& h : heroes) out.push_back(h.pack_pos());
    return out;
}

// Irreflexive, asymmetric and transitive, with transitive incomparability, over every triple.
void expectStrictWeakOrder(const Heroes& heroes,
                           const std::function<bool(const module_hero::PBHero&,
                                                    const module_hero::PBHero&)>& less) {
    const size_t n = heroes.size();
    // Neither hero goes before the other, which a sort treats as a tie; it does not mean that the
    // two are the same hero.
    auto equiv = [&](size_t a, size_t b) { return !less(heroes[a], heroes[b]) && !less(heroes[b], heroes[a]); };
    for (size_t a = 0; a < n; ++a) {
        EXPECT_FALSE(less(heroes[a], heroes[a])) << "irreflexive at " << a;
        for (size_t b = 0; b < n; ++b) {
            if (less(heroes[a], heroes[b])) {
                EXPECT_FALSE(less(heroes[b], heroes[a]));
            }
            for (size_t c = 0; c < n; ++c) {
                if (less(heroes[a], heroes[b]) && less(heroes[b], heroes[c])) {
                    EXPECT_TRUE(less(heroes[a], heroes[c])) << a << " " << b << " " << c;
                }
                // Ties have to carry over too. If a hero without a record tied with everyone on
                // aptitude, position 2 (12) would tie with position 3 and position 3 with position
                // 7 (15), yet 12 sorts before 15. The transitivity check above could still pass in
                // that case.
                if (equiv(a, b) && equiv(b, c)) {
                    EXPECT_TRUE(equiv(a, c)) << a << " " << b << " " << c;
                }
            }
        }
    }
}

class HeroSorterTest : public HeroesTest {
protected:
    // A fatal failure inside a helper leaves just that helper. The macro passes it on by returning
    // from SetUp, and GoogleTest then skips the test body, so no sort runs on tables that failed
    // to load.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadTables()); }
};

struct SortCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // A plain int that the test casts to HeroSortType, so a case can also use a number such as 11,
    // which is sorted as unknown.
    int sort;
    HeroSortOrder order;
    // Pack positions after sorting. Attack in increasing order is 4, 1, 6, 5, 2, 3, 7; Decrease
    // turns the whole list round, which puts 3 ahead of 2 although both have attack 70.
    std::vector<int> expected;
};

class HeroSortOrderTest : public HeroSorterTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(HeroSortOrderTest, SortsThePackage) {
    const SortCase& c = GetParam();
    // getHerosPkgInfo is given no list and works on the player's package, so the heroes must be in
    // it before the call.
    for (const auto& h : tableHeroes()) player().heroPackage.emplace(h.pack_pos(), h);
    EXPECT_EQ(
        positions(features::heroes::getHerosPkgInfo(static_cast<HeroSortType>(c.sort), c.order)),
        c.expected);
}

// Ties are broken by ascending pack position before a Decrease reverses the whole list.
INSTANTIATE_TEST_SUITE_P(
    Keys, HeroSortOrderTest,
    ::testing::Values(
        SortCase{"DefaultIsAptitude", 1, HeroSortOrder::Increase, {3, 6, 2, 4, 5, 1, 7}},
        SortCase{"AptitudeDecrease", 10, HeroSortOrder::Decrease, {7, 1, 5, 4, 2, 6, 3}},
        SortCase{"CostIsPackPosition", 2, HeroSortOrder::Increase, {1, 2, 3, 4, 5, 6, 7}},
        SortCase{"ProtectDecreasePutsProtectedLast", 3, HeroSortOrder::Decrease, {7, 6, 5, 3, 1, 4, 2}},
        SortCase{"ProtectIncrease", 3, HeroSortOrder::Increase, {2, 4, 1, 3, 5, 6, 7}},
        SortCase{"Level", 4, HeroSortOrder::Increase, {1, 6, 3, 5, 2, 4, 7}},
        SortCase{"Attack", 5, HeroSortOrder::Decrease, {7, 3, 2, 5, 6, 1, 4}},
        SortCase{"Defence", 6, HeroSortOrder::Increase, {2, 3, 5, 1, 6, 4, 7}},
        SortCase{"Hp", 7, HeroSortOrder::Increase, {7, 2, 4, 3, 5, 1, 6}},
        SortCase{"UpgradeMissingRecordsLowest", 8, HeroSortOrder::Increase, {3, 6, 1, 2, 5, 4, 7}},
        SortCase{"TimeGot", 9, HeroSortOrder::Increase, {2, 4, 3, 1, 5, 6, 7}},
        SortCase{"NoneIgnoresTheOrder", 0, HeroSortOrder::Decrease, {1, 2, 3, 4, 5, 6, 7}},
        SortCase{"UnknownIgnoresTheOrder", 11, HeroSortOrder::Decrease, {1, 2, 3, 4, 5, 6, 7}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(HeroSorterTest, EverySortKeyIsAStrictWeakOrderWithMissingRecords) {
    const Heroes heroes = tableHeroes();
    // The range takes in 0 and 11, for which the package cases above expect pack position order
    // whatever the direction.
    for (int sort = 0; sort <= 11; ++sort) {
        SCOPED_TRACE(sort);
        auto key = features::heroes::HeroSorter::comparisonOf(static_cast<HeroSortType>(sort));
        // The key alone and the key with the pack position after it.
        expectStrictWeakOrder(heroes, [key](const auto& a, const auto& b) { return key(a, b) < 0; });
        // Distinct positions leave no two different heroes tied, so this form is a total order.
        // The key alone can tie, as 1002 and 1012 do on aptitude 13.
        expectStrictWeakOrder(heroes, [key](const auto& a, const auto& b) {
            const int r = key(a, b);
            return r != 0 ? r < 0 : a.pack_pos() < b.pack_pos();
        });
    }
}

TEST_F(HeroSorterTest, MultiKeySorterByAptitudeThenLevelDescending) {
    // Tags are given by priority, so level counts where aptitude ties, and false selects
    // descending order. Position 1 comes second on aptitude 14 although no row has a lower level
    // than its 10.
    features::heroes::HeroSorterNew sorter(
        {features::heroes::HeroSorterNew::TagAptitude, features::heroes::HeroSorterNew::TagLevel},
        false);
    Heroes heroes = tableHeroes();
    sorter.Sort(heroes);
    // 1012 and 1002 share aptitude 13: the higher level first; records missing sort last.
    EXPECT_EQ(positions(heroes), (std::vector<int>{7, 1, 4, 5, 2, 3, 6}));
    EXPECT_EQ(sorter.StartSort(heroes[0], heroes[0]), 0);
    expectStrictWeakOrder(tableHeroes(),
                          [&](const auto& a, const auto& b) { return sorter.StartSort(a, b) < 0; });
}

TEST_F(HeroSorterTest, PackPositionTagComparesEqualOnlyWithItself) {
    features::heroes::HeroSorterNew sorter({features::heroes::HeroSorterNew::TagPos}, true);
    const Heroes heroes = tableHeroes();
    EXPECT_EQ(sorter.StartSort(heroes[2], heroes[2]), 0);
    // heroes[1] and heroes[2] are positions 2 and 3, so ascending order gives -1 one way and 1 the
    // other.
    EXPECT_EQ(sorter.StartSort(heroes[1], heroes[2]), -1);
    EXPECT_EQ(sorter.StartSort(heroes[2], heroes[1]), 1);
}

TEST_F(HeroSorterTest, UnknownTagsAreSkippedAndLeavePairsEqual) {
    features::heroes::HeroSorterNew sorter({4, 99}, true);
    EXPECT_TRUE(sorter.initialised());
    // The messages are counted before any comparison runs, so they come from the constructor, one
    // for each tag, and the sorter still counts as initialised.
    EXPECT_EQ(log.count("Can not process the hero sort type 4"), 1);
    EXPECT_EQ(log.count("Can not process the hero sort type 99"), 1);
    Heroes heroes = tableHeroes();
    EXPECT_EQ(sorter.StartSort(heroes[0], heroes[6]), 0);
    // Starting from descending positions makes the ascending result below proof that Sort moved
    // the heroes.
    std::reverse(heroes.begin(), heroes.end());
    sorter.Sort(heroes);
    EXPECT_EQ(positions(heroes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}))
        << "equal by every key, ordered by pack position";
}

TEST_F(HeroSorterTest, RefusalsLeaveTheListAsItWas) {
    features::heroes::HeroSorterNew empty({}, true);
    EXPECT_FALSE(empty.initialised());
    EXPECT_EQ(log.count("HeroSorterNew construction param error."), 1);
    Heroes heroes = tableHeroes();
    // A list already in position order would look the same if the refused sorter had fallen back
    // to pack position; the reversed one shows that nothing moved.
    std::reverse(heroes.begin(), heroes.end());
    empty.Sort(heroes);
    EXPECT_EQ(positions(heroes), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(log.count("Please check the initialize."), 1);
    Heroes none;
    // This sorter does have a tag, so the refusal comes from the empty hero list and not from the
    // missing tags tested above.
    features::heroes::HeroSorterNew(std::vector<int>{1}, true).Sort(none);
    EXPECT_EQ(log.count("Need to sort heros list error."), 1);
}

}  // namespace
}  // namespace heroestest

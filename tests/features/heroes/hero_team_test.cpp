// The team snapshots: slots, squares and bond lists by position, the members' distinct series,
// and server positions outside the six slots ignored with one log line per list.
#include "heroes_fixture.h"
#include "protocol/module_kungfuexam.pb.h"

namespace heroestest {
namespace {

// Each test body builds its teams as locals and hands them the address of package, a fixture
// member, so the package outlives the teams that were given it.
class HeroTeamTest : public HeroesTest {
protected:
    void SetUp() override {
        // loadTables checks with ASSERT macros, which return from loadTables alone; this wrapper
        // also ends SetUp when the load fails.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        // Each pair is pack position and hero id. By the fixture's tables the heroes' series are
        // 3001, 1, 1 and 3, so positions 2 and 3 share a series. Position 9 is left free for the
        // case of a member that the package does not hold.
        for (auto [pos, id] : std::vector<std::pair<int, int>>{{1, 300101}, {2, 1001}, {3, 1011}, {4, 1003}})
            package.emplace(pos, hero(pos, id));
    }
    app::hero_data::HeroPackage package;
};

TEST_F(HeroTeamTest, AnEmptyListGivesAnEmptyTeam) {
    app::hero_data::HeroTeam team(module_hero::PBHeroTeamList{}, &package);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(team.getHeroPosAtTeamIndex(i), -1);
        EXPECT_EQ(team.getHeroPosAtSquareIndex(i), -1);
        EXPECT_EQ(team.getJoinListAtTeamIndex(i), nullptr);
    }
    EXPECT_EQ(team.heros(), 0);
    EXPECT_EQ(team.GetHeroCount(), 0);
    EXPECT_TRUE(team.TeamSeriesIds().empty());
    EXPECT_TRUE(team.GetTeamHeroList().empty());
    EXPECT_EQ(team.getTeamIndex(1), -1);
    EXPECT_EQ(team.getTeamIndex(-1), -1) << "empty slots hold -1, yet -1 is in no slot";
    EXPECT_EQ(team.getSquareIndex(-1), -1);
    EXPECT_EQ(team.checkTacType(0), -1);
}

TEST_F(HeroTeamTest, MembersFillSlotsSquaresAndSeriesInListOrder) {
    // Entries read slot, pack position, square: position 3 takes slot 2 and square 0, position 1
    // slot 0 and square 4, position 2 slot 5 with no square, position 9 slot 1 and square 1. Slots
    // 3 and 4 stay empty.
    module_hero::PBHeroTeamList list = teamList({{2, 3, 0}, {0, 1, 4}, {5, 2, -1}, {1, 9, 1}});
    // Index 0 is the first entry of the list, not slot 0: it is the member of slot 2, so the bond
    // list is looked up under 2 below and slot 0 has none.
    list.mutable_hero_team(0)->mutable_join_list()->add_join_list()->set_join_series_id(11);
    app::hero_data::HeroTeam team(list, &package);
    // Position 9 is counted although the package has no hero there.
    EXPECT_EQ(team.heros(), 4);
    EXPECT_EQ(team.GetHeroCount(), 4);
    EXPECT_EQ(team.GetPackPos(2), 3);
    EXPECT_EQ(team.GetPackPos(7), -1);
    EXPECT_EQ(team.getHeroPosAtSquareIndex(4), 1);
    EXPECT_EQ(team.getSquareIndex(2), -1) << "a member without a square still fills its slot";
    EXPECT_EQ(team.getTeamIndex(2), 5);
    // The argument is a pack position: slot 0 is filled, but no member has position 0.
    EXPECT_EQ(team.getTeamIndex(0), -1);
    // The order is by slot, not by list entry: slots 0, 1, 2 and 5 hold 1, 9, 3 and 2, and empty
    // slots are left out.
    EXPECT_EQ(team.GetTeamHeroList(), (std::vector<int>{1, 9, 3, 2}));
    // 1011 and 1001 are one series; pack position 9 is not in the package.
    EXPECT_EQ(team.TeamSeriesIds(), (std::vector<int>{1, 3001}));
    ASSERT_NE(team.getJoinListAtTeamIndex(2), nullptr);
    EXPECT_EQ(team.getJoinListAtTeamIndex(2)->join_list(0).join_series_id(), 11);
    EXPECT_EQ(team.getJoinListAtTeamIndex(0), nullptr);
    // Square -1 stands for no square and, unlike -2 in the next test, brings no log line.
    EXPECT_FALSE(log.contains("hero team"));
}

TEST_F(HeroTeamTest, PositionsOutsideTheSlotsAreIgnoredAndLoggedOnce) {
    // The entries are wrong in one value each: slots -1 and 6, then squares 6 and -2. The last two
    // still take slots 1 and 0.
    app::hero_data::HeroTeam team(teamList({{-1, 2, 0}, {6, 3, 1}, {1, 4, 6}, {0, 1, -2}}),
                                  &package);
    EXPECT_EQ(team.GetTeamHeroList(), (std::vector<int>{1, 4}));
    EXPECT_EQ(team.getHeroPosAtSquareIndex(0), 2) << "the square it names is still taken";
    EXPECT_EQ(team.getHeroPosAtSquareIndex(1), 3);
    EXPECT_EQ(team.getSquareIndex(4), -1);
    EXPECT_EQ(team.getHeroPosAtTeamIndex(-1), -1);
    EXPECT_EQ(team.getHeroPosAtTeamIndex(6), -1);
    EXPECT_EQ(team.TeamSeriesIds(), (std::vector<int>{3, 3001})) << "only members that took a slot";
    // Four wrong values in one list give one line. The count runs over the whole test, so the 2
    // expected at the end is this line plus one for the support list.
    EXPECT_EQ(log.count("outside slots 0 to 5 ignored"), 1);

    app::hero_data::HeroSupportTeam support(supportList({{0, 2}, {8, 3}, {1, 0}}), &package);
    EXPECT_EQ(support.GetSupportHeroTeamList(), std::vector<int>{2});
    // The count is that of the entries given, including slot 8 and the entry with pack position 0,
    // while the member list above holds one position.
    EXPECT_EQ(support.supports(), 3);
    EXPECT_EQ(support.getTeamIndex(0), -1);
    EXPECT_EQ(support.getTeamIndex(-1), -1);
    EXPECT_EQ(support.getTeamIndex(2), 0);
    EXPECT_EQ(support.SupportSeriesIDs(), std::vector<int>{1});
    EXPECT_EQ(log.count("outside slots 0 to 5 ignored"), 2);
}

// The lists are read in order, each entry taking its slot and square: a slot or square named
// twice holds the later entry, in every one of the three team lists.
TEST_F(HeroTeamTest, ARepeatedSlotOrSquareHoldsTheLastEntry) {
    // Slot 2 is named by positions 3 and 4, square 1 by positions 4 and 2. Position 4 therefore
    // wins the slot but loses its square, and position 3 loses the slot but keeps square 0.
    module_hero::PBHeroTeamList list = teamList({{2, 3, 0}, {2, 4, 1}, {0, 2, 1}});
    list.mutable_hero_team(0)->mutable_join_list()->add_join_list()->set_join_series_id(11);
    list.mutable_hero_team(1)->mutable_join_list()->add_join_list()->set_join_series_id(12);
    app::hero_data::HeroTeam team(list, &package);
    EXPECT_EQ(team.getHeroPosAtTeamIndex(2), 4);
    EXPECT_EQ(team.getTeamIndex(3), -1);
    EXPECT_EQ(team.GetTeamHeroList(), (std::vector<int>{2, 4}));
    EXPECT_EQ(team.getHeroPosAtSquareIndex(0), 3) << "its square stays the first entry's";
    EXPECT_EQ(team.getHeroPosAtSquareIndex(1), 2);
    ASSERT_NE(team.getJoinListAtTeamIndex(2), nullptr);
    EXPECT_EQ(team.getJoinListAtTeamIndex(2)->join_list(0).join_series_id(), 12);
    // One line for slot 2 and one for square 1.
    EXPECT_EQ(log.count("given twice; the last is kept"), 2);

    // A later entry without a bond list leaves its slot without one.
    module_hero::PBHeroTeamList first = teamList({{2, 3, 0}, {2, 4, 1}});
    first.mutable_hero_team(0)->mutable_join_list()->add_join_list()->set_join_series_id(11);
    // The team is a temporary that lives until the end of the full expression, so the returned
    // pointer is compared while its team still exists.
    EXPECT_EQ(app::hero_data::HeroTeam(first, &package).getJoinListAtTeamIndex(2), nullptr);

    app::hero_data::HeroSupportTeam support(supportList({{0, 2}, {0, 3}}), &package);
    EXPECT_EQ(support.getHeroPosAtSupportTeamIndex(0), 3);
    EXPECT_EQ(support.getTeamIndex(2), -1);

    module_kungfuexam::PBKungfuSquareList exam;
    // Here the order is slot, square, pack position, unlike teamList. Both entries name slot 0 and
    // square 3, so position 2 replaces 4 in both.
    for (auto [index, square, pos] : std::vector<std::tuple<int, int, int>>{{0, 3, 4}, {0, 3, 2}}) {
        module_kungfuexam::PBKungfuSquare* s = exam.add_square_list();
        s->set_hero_index(index);
        s->set_square_index(square);
        s->set_pack_pos(pos);
    }
    app::hero_data::HeroTeam examTeam(exam, &package);
    EXPECT_EQ(examTeam.getHeroPosAtTeamIndex(0), 2);
    EXPECT_EQ(examTeam.getHeroPosAtSquareIndex(3), 2);
}

TEST_F(HeroTeamTest, TheMilitaryExamFormationHasSlotsAndSquaresOnly) {
    module_kungfuexam::PBKungfuSquareList list;
    // Square 9 is out of range, which costs position 2 its square but not slot 1, and accounts for
    // the one log line expected below.
    for (auto [index, square, pos] : std::vector<std::tuple<int, int, int>>{{0, 3, 4}, {1, 9, 2}}) {
        module_kungfuexam::PBKungfuSquare* s = list.add_square_list();
        s->set_hero_index(index);
        s->set_square_index(square);
        s->set_pack_pos(pos);
    }
    app::hero_data::HeroTeam team(list, &package);
    EXPECT_EQ(team.GetTeamHeroList(), (std::vector<int>{4, 2}));
    EXPECT_EQ(team.getSquareIndex(4), 3);
    EXPECT_EQ(team.getSquareIndex(2), -1);
    EXPECT_EQ(team.getJoinListAtTeamIndex(0), nullptr);
    // Series follow the members' order and are not sorted: position 4 is hero 1003 of series 3,
    // position 2 is hero 1001 of series 1.
    EXPECT_EQ(team.TeamSeriesIds(), (std::vector<int>{3, 1}));
    EXPECT_EQ(log.count("outside slots 0 to 5 ignored"), 1);
}

}  // namespace
}  // namespace heroestest

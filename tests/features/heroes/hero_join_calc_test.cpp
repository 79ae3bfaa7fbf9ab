// The bond calculation's worked cases: each member's bonds in table order with the server's
// entries, equipment bonds marked active in the result only, card lucks, the main heroine under
// both of her series, the advice list and the support check.
#include "heroes_fixture.h"

namespace heroestest {
namespace {

using features::heroes::HeroJoinCalc;
using features::heroes::HeroStatus;

// With no ids the entry still names its series but has join_id_size() 0, which the cases below
// read as an inactive bond. join(12, {1201}, E_HERO_JOIN) is an active one.
module_hero::PBJoin join(int series, std::vector<int> ids, module_hero::E_JOIN_TYPE type) {
    module_hero::PBJoin j;
    j.set_join_series_id(series);
    for (int id : ids) j.add_join_id(id);
    j.set_join_type(type);
    return j;
}

// The cases share one calculator instance, so those that read team data first install their own
// player with makeBondPlayer() and then query it. Expected values are tied to slot order: datas[1]
// is hero 1001 throughout.
class HeroJoinCalcTest : public HeroesTest {
protected:
    // A fatal failure inside loadTables() would only leave that function. The wrapper makes
    // SetUp() fail too, and GoogleTest then skips the test body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadTables()); }
    HeroJoinCalc& calc() { return HeroJoinCalc::Instance(); }

    // The heroine in slot 0, 1001 (series 1) in slot 1 with the server's bonds, 1003 in slot 2.
    module_hero::PBHeroTeamList bondTeam(std::vector<module_hero::PBJoin> joins) {
        module_hero::PBHeroTeamList team = teamList({{0, 1, 0}, {1, 2, 1}, {2, 4, 2}});
        // Calling mutable_join_list() makes the list present in slot 1 even when joins is empty.
        // Slots 0 and 2 are left without one, which is the case the calculator logs.
        module_hero::PBJoinList* list = team.mutable_hero_team(1)->mutable_join_list();
        for (const auto& j : joins) *list->add_join_list() = j;
        return team;
    }
};

TEST_F(HeroJoinCalcTest, MemberBondsFollowTheSeriesWithTheServersEntries) {
    // Only series 12 is sent, yet three bonds are expected: 11, 12 and 901. The tables decide
    // which bonds are listed and in what order, and the server's entries only fill in the ids.
    makeBondPlayer(bondTeam({join(12, {1201}, module_hero::E_HERO_JOIN)}));
    std::vector<features::heroes::HeroTeamJoinData> datas = calc().GetHeroTeamJoinDatas();
    ASSERT_EQ(datas.size(), 3u);
    EXPECT_EQ(datas[0].heroId, 300101);
    // The position comes from the second number of the team entry {1, 2, 1}. It is also the key of
    // this hero in heroPackage, while datas is indexed by slot.
    EXPECT_EQ(datas[1].heroPos, 2);
    const auto& bonds = datas[1].joinList;
    ASSERT_EQ(bonds.size(), 3u);
    EXPECT_EQ(bonds[0].join_series_id(), 11);
    EXPECT_EQ(bonds[0].join_id_size(), 0) << "a bond the server did not send is inactive";
    EXPECT_EQ(bonds[0].join_type(), module_hero::E_HERO_JOIN);
    EXPECT_EQ(bonds[1].join_series_id(), 12);
    EXPECT_EQ(bonds[1].join_id_size(), 1);
    EXPECT_EQ(bonds[2].join_series_id(), 901);
    EXPECT_EQ(bonds[2].join_type(), module_hero::E_EQUIP_JOIN);
    EXPECT_EQ(bonds[2].join_id_size(), 0);
    EXPECT_TRUE(datas[1].cardLucks.empty());
    // Slot 0 and 2 have no bond list: logged, and their series' bonds come back inactive.
    EXPECT_EQ(log.count("Team member PBJoinList is null."), 2);
    ASSERT_EQ(datas[2].joinList.size(), 2u);
    EXPECT_EQ(datas[2].joinList[0].join_series_id(), 13);
}

TEST_F(HeroJoinCalcTest, AWornEquipmentBondIsActiveInTheResultOnly) {
    // The equipment bond arrives without ids, so the id 901 found in the result must have been
    // added by the calculation.
    makeBondPlayer(bondTeam({join(901, {}, module_hero::E_EQUIP_JOIN)}));
    // The second round would find two ids if the first had written its mark into the player's
    // stored list.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto datas = calc().GetHeroTeamJoinDatas();
        ASSERT_EQ(datas.size(), 3u);
        ASSERT_EQ(datas[1].joinList.size(), 3u);
        EXPECT_EQ(datas[1].joinList[2].join_id_size(), 1);
        EXPECT_EQ(datas[1].joinList[2].join_id(0), 901);
    }
    auto stored = player().heroTeam->getJoinListAtTeamIndex(1);
    EXPECT_EQ(stored->join_list(0).join_id_size(), 0) << "the server's record stays as received";
}

TEST_F(HeroJoinCalcTest, CardLucksReplaceTheSeriesBonds) {
    // A valid server bond is supplied as well, so the empty joinList below shows that card lucks
    // take precedence over it.
    makeBondPlayer(bondTeam({join(12, {1201}, module_hero::E_HERO_JOIN)}));
    module_card_luck::PBCardLuckInfo* luck = player().heroPackage[2].mutable_luck_info();
    // A record with series 0 is dropped, so two records give one card luck, the one for series 4.
    luck->add_card_luck()->set_hero_series_id(0);
    luck->add_card_luck()->set_hero_series_id(4);
    auto datas = calc().GetHeroTeamJoinDatas();
    ASSERT_EQ(datas.size(), 3u);
    EXPECT_TRUE(datas[1].joinList.empty());
    ASSERT_EQ(datas[1].cardLucks.size(), 1u);
    EXPECT_EQ(datas[1].cardLucks[0].hero_series_id(), 4);
}

TEST_F(HeroJoinCalcTest, ARepeatedServerSeriesKeepsTheFirstEntry) {
    // Only the first of the three entries has an id, so join_id_size() 1 tells which one was kept.
    // The two later ones are each logged, hence the count of 2.
    module_hero::PBJoinList list;
    *list.add_join_list() = join(11, {1101}, module_hero::E_HERO_JOIN);
    *list.add_join_list() = join(11, {}, module_hero::E_HERO_JOIN);
    *list.add_join_list() = join(11, {}, module_hero::E_HERO_JOIN);
    auto map = HeroJoinCalc::FormatJoinData(&list);
    ASSERT_TRUE(map.has_value());
    ASSERT_EQ(map->size(), 1u);
    EXPECT_EQ((*map)[0].join_id_size(), 1);
    EXPECT_EQ(log.count("Team member PBJoin.join_series_id error."), 2);
    // A list without entries gives no value rather than an empty map, so callers must test the
    // optional before reading it.
    EXPECT_FALSE(HeroJoinCalc::FormatJoinData(&module_hero::PBJoinList::default_instance()));
    EXPECT_EQ(log.count("Team member PBJoinList is null."), 0) << "an empty list is silent";
}

TEST_F(HeroJoinCalcTest, TheMainHeroineStandsForBothOfHerSeries) {
    makeBondPlayer(bondTeam({}));
    // An argument of -1 leaves no slot out. The result is ordered by slot, and the heroine's id
    // 300101 takes two pairs before the other members. Passing 0 leaves out her slot, which
    // removes both pairs and makes {1, 1001} the first.
    const features::heroes::SeriesHeroes members = calc().GetTeamHerosDict(-1);
    const features::heroes::SeriesHeroes expected = {
        {3001, 300101}, {3002, 300101}, {1, 1001}, {3, 1003}};
    EXPECT_EQ(members, expected);
    EXPECT_EQ(calc().GetTeamHerosDict(0).front(), (std::pair<int, int>{1, 1001}));
}

struct Advice {
    int heroId;
    HeroStatus status;
    std::vector<int> heroIds;
};

// Compares in order, both the list and the heroIds within each entry. The size check is fatal so
// that the loop can't index past a shorter result, but it ends only this helper and the calling
// test goes on.
void expectAdvice(const std::vector<features::heroes::HeroJoinAdviceData>& got,
                  const std::vector<Advice>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].heroId, expected[i].heroId);
        EXPECT_EQ(got[i].status, expected[i].status);
        EXPECT_EQ(got[i].heroIds, expected[i].heroIds);
    }
}

// The order follows the members who want a series. With the full team, 1012 comes first because
// 1001, in slot 1, wants it before 1003 does. With slot 1 left out, only 1003 still wants it, so
// it moves to the end and its heroIds shrink to {1003}.
TEST_F(HeroJoinCalcTest, AdviceNamesTheHeroesThatCompleteBonds) {
    makeBondPlayer(bondTeam({}));
    // Series 2 owned twice (1012 met first), wanted by 1001 and 1003; series 4 not owned;
    // series 5 owned by the support member.
    expectAdvice(calc().GetHeroJoinAdviceDatas(-1),
                 {{1012, HeroStatus::Idle, {1001, 1003}},
                  {1004, HeroStatus::NotGain, {1003}},
                  {1005, HeroStatus::SupportTeam, {1003}}});
    // Leaving out 1001's slot: her own series is advised, to the heroine first.
    expectAdvice(calc().GetHeroJoinAdviceDatas(1),
                 {{1001, HeroStatus::Idle, {300101, 1003}},
                  {1004, HeroStatus::NotGain, {1003}},
                  {1005, HeroStatus::SupportTeam, {1003}},
                  {1012, HeroStatus::Idle, {1003}}});
}

TEST_F(HeroJoinCalcTest, AnAdvisedSeriesWithoutRecordNamesHeroZero) {
    // The team is a single hero at package position 5, so both entries can only name 1005 as the
    // one who benefits.
    makeBondPlayer(teamList({{0, 5, 0}}));
    // 1005 (series 5) wants bond 14: series 2 (owned) and 6 (no record).
    expectAdvice(calc().GetHeroJoinAdviceDatas(-1),
                 {{1012, HeroStatus::Idle, {1005}}, {0, HeroStatus::NotGain, {1005}}});
}

TEST_F(HeroJoinCalcTest, SupportCheck) {
    makeBondPlayer(bondTeam({}));
    // The level gate is inclusive: 19 is refused and 20 is accepted with the same heroes.
    player().level = 19;
    EXPECT_FALSE(calc().canSupport()) << "below the open level of TeamPos_Pos7";
    player().level = 20;
    EXPECT_TRUE(calc().canSupport()) << "1012 and 1002 complete 1001's bond";

    // Without an owned hero of a wanted series outside both teams.
    player().heroPackage.erase(3);
    player().heroPackage.erase(6);
    // The level is still 20 here, so the refusal comes from the heroes owned and not from the
    // level gate.
    EXPECT_FALSE(calc().canSupport());

    // Every owned hero in the main team.
    player().heroPackage.clear();
    // Entry 1 goes into the package before the team is built, since the team refers to package
    // position 1 and is given the package's address.
    player().heroPackage.emplace(1, hero(1, 300101));
    player().heroTeam =
        std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 1, 0}}), &player().heroPackage);
    EXPECT_FALSE(calc().canSupport());
    // The team still names position 1 while the package is now empty, and the check has to answer
    // false without finding that hero.
    player().heroPackage.clear();
    EXPECT_FALSE(calc().canSupport());
}

}  // namespace
}  // namespace heroestest

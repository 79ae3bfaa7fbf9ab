// The bond rows every bond list shows: table rows in series order with their activity from the
// team's server entries, player-defined rows with their first members, and the member colour
// rule as a table of worked cases.
#include <optional>
#include <set>
#include <tuple>

#include "config/properity_config.h"
#include "core/language_util.h"
#include "features/heroes/hero_join_rows.h"
#include "features/heroes/hero_join_widgets.h"
#include "gui/markup_escape.h"
#include "protocol/module_card_luck.pb.h"
#include "heroes_fixture.h"

namespace heroestest {
namespace {

using features::heroes::JoinDetailData;
namespace joinrows = features::heroes::joinrows;

class HeroJoinRowsTest : public HeroesTest {
protected:
    void SetUp() override {
        db_configs::properity_config attack;
        attack.set_properityid(1);
        attack.set_properityname("Attack");
        attack.set_percentage(1);
        builder.add(ConfigFile::properity_config, attack);
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        core::LanguageUtil::Init(
            "EquipProps_PropsValue0 = {0}%\nDefineJoinPopup_PropertyAddValue = {0} +{1}\n");
        // Equipment bond 901 asks for item 5001; any other id has no record.
        features::heroes::heroJoinServices().equipJoinText = [](int id) {
            return id == 901 ? std::optional(
                                   features::heroes::EquipJoinText{"gown bond", "wear it", 5001})
                             : std::nullopt;
        };
    }

    using Row = std::tuple<std::string, bool, bool, std::vector<int>>;
    static std::vector<Row> rows(const std::vector<JoinDetailData>& in) {
        std::vector<Row> out;
        for (const JoinDetailData& r : in) out.emplace_back(r.mTitle, r.IsHeros, r.IsActive, r.mHeroOrItems);
        return out;
    }
};

// Hero bonds in the series' order with the first hero of each member series, then the
// equipment bond with its one item; active exactly where the team's entry lists members.
TEST_F(HeroJoinRowsTest, TableRowsFollowTheSeriesAndTheTeamsServerEntries) {
    module_hero::PBHeroTeamList team = teamList({{0, 1, 0}, {1, 2, 1}});
    auto* list = team.mutable_hero_team(1)->mutable_join_list();
    auto add = [list](int id, module_hero::E_JOIN_TYPE type, bool members) {
        auto* j = list->add_join_list();
        j->set_join_series_id(id);
        j->set_join_type(type);
        if (members) j->add_join_id(1002);
    };
    add(11, module_hero::E_HERO_JOIN, true);
    add(12, module_hero::E_HERO_JOIN, false);
    add(901, module_hero::E_EQUIP_JOIN, true);
    makeBondPlayer(team);

    EXPECT_EQ(joinrows::ownActiveSet(2), (std::set<int>{11, 901}));
    EXPECT_TRUE(joinrows::ownActiveSet(6).empty()) << "outside the main team";
    auto built = joinrows::tableRows(1001, joinrows::ownActiveSet(2));
    ASSERT_TRUE(built);
    EXPECT_EQ(rows(*built), (std::vector<Row>{{"bond 11", true, true, {1001, 1002}},
                                              {"bond 12", true, false, {1001, 300101}},
                                              {"gown bond", false, true, {5001}}}));
    // Bond 14's series 6 has no record: it adds no member.
    auto five = joinrows::tableRows(1005, {});
    ASSERT_TRUE(five);
    EXPECT_EQ(rows(*five), (std::vector<Row>{{"bond 14", true, false, {1005, 1002}}}));
    EXPECT_FALSE(joinrows::tableRows(777, {})) << "no hero record: no rows at all";

    // Without the equipment bond's record the row is left out.
    features::heroes::heroJoinServices().equipJoinText = [](int) { return std::nullopt; };
    EXPECT_EQ(joinrows::tableRows(1001, {})->size(), 2u);
}

TEST_F(HeroJoinRowsTest, PlayerDefinedRowsSkipSeriesZeroAndKeepTheirOrder) {
    module_card_luck::PBCardLuckInfo info;
    auto luck = [&info](int series, const char* name, int value, bool active) {
        auto* l = info.add_card_luck();
        l->set_hero_series_id(series);
        l->set_luck_name(name);
        l->set_attr_type(1);
        l->set_attr_value(value);
        l->set_is_activate(active);
    };
    luck(2, "Pair", 1500, true);
    luck(0, "Unset", 100, true);
    luck(6, "[b]Lonely", 1250, false);  // series 6 has no heroes; a name with a tag
    std::vector<JoinDetailData> built = joinrows::luckRows(info, 1001);
    EXPECT_EQ(rows(built), (std::vector<Row>{{"Pair", true, true, {1001, 1002}},
                                             {gui::escapeMarkup("[b]Lonely"), true, false, {1001}}}));
    EXPECT_EQ(built[0].mDes, "Attack +15%");
    EXPECT_EQ(built[1].mDes, "Attack +12.5%");
    // The detail screen's empty position gives no first member.
    EXPECT_EQ(joinrows::luckRows(info, std::nullopt)[0].mHeroOrItems, std::vector<int>{1002});
    EXPECT_EQ(joinrows::ownSeriesFirstHero(1011), 1001);
    EXPECT_EQ(joinrows::ownSeriesFirstHero(777), 777) << "no record: the hero itself";
}

struct ColourCase {
    const char* name;
    bool isHero;
    bool active;
    int member;
    bool otherPlayer;  // judged against the other player's series list {4}
    bool colour;
};

class MemberColourTest : public HeroJoinRowsTest, public ::testing::WithParamInterface<ColourCase> {};

// The main team holds series 3001, 1 and 3; series 5 is in support; series 2 in neither.
TEST_P(MemberColourTest, ByKindActivityAndTeams) {
    makeBondPlayer(teamList({{0, 1, 0}, {1, 2, 1}, {2, 4, 2}}));
    const ColourCase& c = GetParam();
    const std::vector<int> others{4};
    EXPECT_EQ(joinrows::memberInColour(c.isHero, c.active, c.member, c.otherPlayer ? &others : nullptr),
              c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberColourTest,
    ::testing::Values(ColourCase{"EquipActive", false, true, 5001, false, true},
                      ColourCase{"EquipInactive", false, false, 5001, false, false},
                      ColourCase{"HeroActive", true, true, 1002, false, true},
                      ColourCase{"InactiveInTeam", true, false, 1003, false, true},
                      ColourCase{"InactiveInSupport", true, false, 1005, false, true},
                      ColourCase{"InactiveNeither", true, false, 1002, false, false},
                      ColourCase{"InactiveNoRecord", true, false, 777, false, false},
                      ColourCase{"OtherPlayersSeries", true, false, 1004, true, true},
                      ColourCase{"OtherPlayerNotOwnTeam", true, false, 1003, true, false}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

}  // namespace
}  // namespace heroestest

// The hero tables: converted records shared by every caller, misses asked again, the picture
// fall-back remembered under the asked id, the awakening cache, the bond tables and the main
// heroine's ids.
#include "heroes_fixture.h"

namespace heroestest {
namespace {

// Loading is left to each test, because rows added to builder have to be there before loadTables
// is called.
class HeroTablesTest : public HeroesTest {};

// Equality here compares the returned pointers, so it shows that a second read hands out the
// record already converted. A miss must not be kept the same way, or a row that arrives with a
// later load would stay invisible to a loader that had asked too early.
TEST_F(HeroTablesTest, HeroRecordsAreSharedAndMissesAreAskedAgain) {
    ASSERT_NO_FATAL_FAILURE(loadTables());
    auto heroes = loader<app::hero_data::HeroConfig>();
    EXPECT_EQ(heroes->getHeroConfigData(-1), nullptr);
    auto first = heroes->getHeroConfigData(1011);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seriesId, 1);
    EXPECT_EQ(first->aptitude, 15);
    EXPECT_EQ(heroes->getHeroConfigData(1011), first) << "the same shared record";
    EXPECT_EQ(heroes->getHeroConfigData(7777), nullptr);

    // The table gains 7777 on a later load: the loader that missed it finds it now.
    db_configs::hero_config late;
    late.set_heroid(7777);
    late.set_seriesid(4);
    builder.add(ConfigFile::hero_config, late);
    // The loaded store is dropped and the package rewritten before load runs again, while the
    // heroes loader stays the same object. A null remembered from the earlier request for 7777
    // would therefore show up in the next lookup.
    config::DBProtoManager::clearInstance();
    writePackage(builder.build());
    load();
    ASSERT_TRUE(store().isLoaded());
    auto found = heroes->getHeroConfigData(7777);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->seriesId, 4);
}

TEST_F(HeroTablesTest, ARecordNamingAnotherHeroIsHandedOutUncached) {
    db_configs::hero_config stray;
    stray.set_heroid(1001);
    stray.set_heroname("stray");
    // The explicit key files the record under 1099 while its own heroid says 1001, so the id asked
    // for and the id found disagree.
    builder.add(ConfigFile::hero_config, "1099", stray);
    ASSERT_NO_FATAL_FAILURE(loadTables());
    auto heroes = loader<app::hero_data::HeroConfig>();
    auto real = heroes->getHeroConfigData(1001);
    auto a = heroes->getHeroConfigData(1099);
    auto b = heroes->getHeroConfigData(1099);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->heroName, "stray");
    EXPECT_NE(a, b) << "not cached";
    // The real 1001 was read before the stray record, so this shows that reading 1099 did not
    // replace the entry kept for 1001.
    EXPECT_EQ(heroes->getHeroConfigData(1001), real);
    // One message for each of the two reads of 1099, carrying the id found in the record; a cached
    // record would have logged once.
    EXPECT_EQ(log.count("11111111111111    1001"), 2);
}

TEST_F(HeroTablesTest, SeriesMembersSkipHeroesWithoutRecords) {
    db_configs::hero_series_config series;
    series.set_heroseriesid(8);
    series.add_heroids(1004);
    // 5555 has no hero record. It is left out of the result without failing the series, so three
    // ids give two members, and 1004 and 1005 keep their order.
    series.add_heroids(5555);
    series.add_heroids(1005);
    builder.add(ConfigFile::hero_series_config, series);
    ASSERT_NO_FATAL_FAILURE(loadTables());
    auto heroes = loader<app::hero_data::HeroConfig>();
    auto members = heroes->getHerosDataBySeriesId(8);
    ASSERT_TRUE(members.has_value());
    ASSERT_EQ(members->size(), 2u);
    EXPECT_EQ((*members)[0]->heroId, 1004);
    EXPECT_EQ((*members)[1]->heroId, 1005);
    // An unknown series gives no value at all, which callers can tell apart from a series whose
    // list is empty.
    EXPECT_FALSE(heroes->getHerosDataBySeriesId(6).has_value());

    auto seriesConfig = loader<app::hero_data::HeroSeriesConfig>();
    auto four = seriesConfig->getHeroSeriesConfigData(4);
    ASSERT_NE(four, nullptr);
    // A series without bonds still has a record, and its join lists are empty.
    EXPECT_TRUE(four->heroJoins.empty());
    EXPECT_TRUE(four->equipJoins.empty());
    EXPECT_EQ(seriesConfig->getHeroIdsBySeriesId(1), (std::vector<int>{1001, 1011}));
    EXPECT_EQ(seriesConfig->GetHeroJoinSeriesDataNew(1), seriesConfig->GetHeroJoinSeriesDataNew(1));
    EXPECT_EQ(seriesConfig->GetHeroJoinSeriesDataNew(6), nullptr);
}

// Builds a picture row with some names left unset, so the conversion of empty names can be checked
// as well. The four rectangle values differ, so a mix-up between them would show.
db_configs::hero_res_config picture(int id, const std::string& image) {
    db_configs::hero_res_config res;
    res.set_resid(id);
    res.set_imgname(image);
    res.set_battleimg("battle_" + image);
    res.mutable_rectbig()->set_x(1);
    res.mutable_rectbig()->set_y(2);
    res.mutable_rectbig()->set_z(3);
    res.mutable_rectbig()->set_w(4);
    res.mutable_gravitycenter()->set_x(0.5f);
    return res;
}

TEST_F(HeroTablesTest, PicturesGetTheirPathsAndFallBackOnceToPicture10001) {
    builder.add(ConfigFile::hero_res_config, picture(10001, "default"));
    builder.add(ConfigFile::hero_res_config, picture(1001, "hero_1001"));
    ASSERT_NO_FATAL_FAILURE(loadTables());
    auto pictures = loader<app::hero_data::HeroResConfig>();
    auto one = pictures->getHeroResConfigData(1001);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->imageName, "textures/heros/hero_1001");
    EXPECT_EQ(one->iconName, "textures/icons/hero/hero_1001");
    EXPECT_EQ(one->battleImage, "textures/heros/battle_hero_1001");
    EXPECT_EQ(one->effectName, "effects/card_show/") << "prefixes stay on empty names";
    EXPECT_EQ(one->backImage, "textures/heros/");
    // The table's z and w become width and height: 3 and 4 from the row built by picture.
    EXPECT_EQ(one->rectBig.width, 3);
    EXPECT_EQ(one->rectBig.height, 4);
    EXPECT_EQ(one->vector2Free.x, 0.5f);

    // 555 has no row, so the loader answers with picture 10001 and keeps it under 555. The second
    // read returns the same pointer and adds no message, which is why the count below is 1 after
    // two reads.
    auto missing = pictures->getHeroResConfigData(555);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->imageName, "textures/heros/default");
    EXPECT_EQ(pictures->getHeroResConfigData(555), missing);
    EXPECT_EQ(log.count("Can not find the res : 555, repleaced the res by id : 10001"),
              1);
}

TEST_F(HeroTablesTest, TheStoreReviewSwitchPicksTheTableAtReadTime) {
    builder.add(ConfigFile::hero_res_config, picture(1001, "normal_1001"));
    builder.add(ConfigFile::hero_res_config, picture(1002, "normal_1002"));
    db_configs::hero_res_config_special special;
    special.set_resid(1002);
    special.set_imgname("review_1002");
    builder.add(ConfigFile::hero_res_config_special, special);
    // The same message is changed and added again, which relies on add taking the contents at the
    // time of the call.
    special.set_resid(1001);
    special.set_imgname("review_1001");
    builder.add(ConfigFile::hero_res_config_special, special);
    ASSERT_NO_FATAL_FAILURE(loadTables());
    bool review = false;
    // The lambda refers to the local flag, so changing review between reads changes what the
    // loader sees on its next call.
    app::hero_data::heroTableServices().isStoreReview = [&review] { return review; };
    auto pictures = loader<app::hero_data::HeroResConfig>();
    EXPECT_EQ(pictures->getHeroResConfigData(1001)->imageName, "textures/heros/normal_1001");
    review = true;
    // 1002 is first read while the switch is on, so it comes from the special table. 1001 was
    // cached while it was off and keeps its normal picture. Turning the switch back does not
    // reload either: the table is chosen when an id is first read, not on later reads.
    EXPECT_EQ(pictures->getHeroResConfigData(1002)->imageName, "textures/heros/review_1002");
    EXPECT_EQ(pictures->getHeroResConfigData(1001)->imageName, "textures/heros/normal_1001")
        << "read before the switch turned on";
    review = false;
    EXPECT_EQ(pictures->getHeroResConfigData(1002)->imageName, "textures/heros/review_1002");
}

// The cache key within a series is star * 100 + level, so star 2 and level 5 give 205. The failed
// request for level 6 would have been 206, and isCached shows that the miss left no entry there.
TEST_F(HeroTablesTest, AwakeningIsCachedPerSeriesUnderStarTimesHundredPlusLevel) {
    db_configs::hero_awake_config awake;
    awake.set_heroseriesid(3);
    awake.set_awakestar(2);
    awake.set_awakelevel(5);
    awake.set_costsilver(900);
    awake.set_equipid2(60002);
    builder.add(ConfigFile::hero_awake_config, awake);
    ASSERT_NO_FATAL_FAILURE(loadTables());
    app::hero_data::HeroAwakeConfig config;
    EXPECT_EQ(config.getHeroAwakeByParm(3, 2, 6), nullptr);
    auto data = config.getHeroAwakeByParm(3, 2, 5);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(config.isCached(3, 205));
    EXPECT_FALSE(config.isCached(3, 206));
    EXPECT_EQ(data->mCostSilver, 900);
    // The equipment ids are gathered in a map under their slot number, so equipid2 is found at key
    // 2.
    EXPECT_EQ(data->mDicIndexandIds.at(2), 60002);
    EXPECT_EQ(config.getHeroAwakeByParm(3, 2, 5), data);
}

TEST_F(HeroTablesTest, SmallTablesConvertTheirFields) {
    db_configs::soul_config soul;
    soul.set_soulid(3001);
    soul.set_heroid(1001);
    soul.set_tongqian(500);
    soul.set_combinecount(20);
    builder.add(ConfigFile::soul_config, soul);
    db_configs::skill_desc_config skill;
    // The skill table is looked up by seriesid, and the same number comes back as skillId.
    skill.set_seriesid(21001);
    skill.set_skilltype(2);
    skill.set_name("Fan Dance");
    builder.add(ConfigFile::skill_desc_config, skill);
    db_configs::hero_exp_config exp;
    // nextlevel is the lookup key of the experience table, so the row answers for 5 and a request
    // for 6 gives null.
    exp.set_nextlevel(5);
    exp.set_exp(400);
    exp.set_roleexp(90);
    builder.add(ConfigFile::hero_exp_config, exp);
    ASSERT_NO_FATAL_FAILURE(loadTables());

    app::hero_data::SoulConfig souls;
    auto s = souls.getSoulConfigDataBySoulId(3001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->HeroId, 1001);
    EXPECT_EQ(s->TongQian, 500);
    EXPECT_EQ(s->Count, 20);
    EXPECT_EQ(souls.getSoulConfigDataBySoulId(3001), s);
    app::hero_data::SkillDescConfig skills;
    ASSERT_NE(skills.getSkill(21001), nullptr);
    EXPECT_EQ(skills.getSkill(21001)->skillId, 21001);
    EXPECT_EQ(skills.getSkill(21001)->skillName, "Fan Dance");
    app::hero_data::HeroExpConfig levels;
    ASSERT_NE(levels.getExpConfigData(5), nullptr);
    EXPECT_EQ(levels.getExpConfigData(5)->roleExp, 90);
    EXPECT_EQ(levels.getExpConfigData(6), nullptr);
    app::hero_data::HeroFaceConfig faces;
    EXPECT_TRUE(faces.getFaceIds().empty()) << "no face table";
}

TEST_F(HeroTablesTest, BondTables) {
    // The row of series 12 stands between the two of series 11, so the list for 11 must be
    // gathered by series id and not from neighbouring rows.
    for (auto [series, id] : std::vector<std::pair<int, int>>{{11, 1101}, {12, 1201}, {11, 1102}}) {
        db_configs::hero_join_config level;
        level.set_herojoinseriesid(series);
        level.set_herojoinid(id);
        builder.add(ConfigFile::hero_join_config, level);
    }
    ASSERT_NO_FATAL_FAILURE(loadTables());
    auto levels = loader<app::hero_data::HeroJoinConfig>();
    auto eleven = levels->GetHeroJoinDataList(11);
    ASSERT_TRUE(eleven.has_value());
    ASSERT_EQ(eleven->size(), 2u);
    EXPECT_EQ((*eleven)[1]->JoinId, 1102);
    EXPECT_FALSE(levels->GetHeroJoinDataList(99).has_value());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "HeroJoinConfig do not contain series id : 99"));
    EXPECT_EQ(levels->GetHeroJoinData(1201)->JoinSeriesId, 12);
    // A missing bond level gives null and an error message, with no substitute record. The bond
    // series table below behaves differently.
    EXPECT_EQ(levels->GetHeroJoinData(10001), nullptr) << "no made-up bond";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "HeroJoinConfig don't contain join id : 10001"));

    auto bonds = loader<app::hero_data::HeroJoinSeriesConfig>();
    // A missing series gives an empty record instead of null, so callers can read its zero hero
    // ids without a null check. It is remembered under 77: the second read returns the same
    // pointer and the message is logged once.
    auto empty = bonds->GetHeroJoinSeriesData(77);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->heroseriesids_size(), 0);
    EXPECT_EQ(bonds->GetHeroJoinSeriesData(77), empty);
    EXPECT_EQ(log.count("Can not find the hero_join_series_config : 77"), 1);
}

// byHero chooses which of the two checks receives value. The cases sit on both sides of each
// limit: hero ids 300001 and 300999 pass while 300000 and 301000 fail, and series 3001 and 3002
// pass while 3000 and 3003 fail.
struct RoleCase {
    int value;
    bool byHero;
    bool expected;
};

// Does not derive from HeroesTest, since the two checks are called on plain ids with no tables
// loaded.
class CheckRoleTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(CheckRoleTest, Boundaries) {
    const RoleCase& c = GetParam();
    const bool answer = c.byHero ? app::hero_data::CheckRole::checkRoleByHeroId(c.value)
                                 : app::hero_data::CheckRole::checkRoleBySeriesId(c.value);
    EXPECT_EQ(answer, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, CheckRoleTest,
    ::testing::Values(RoleCase{300000, true, false}, RoleCase{300001, true, true},
                      RoleCase{300999, true, true}, RoleCase{301000, true, false},
                      RoleCase{3000, false, false}, RoleCase{3001, false, true},
                      RoleCase{3002, false, true}, RoleCase{3003, false, false}),
    [](const ::testing::TestParamInfo<RoleCase>& info) {
        // Gives names such as Hero300001 and Series3001. GoogleTest needs them unique and free of
        // signs, so a repeated case or a negative value would not work with this scheme.
        return std::string(info.param.byHero ? "Hero" : "Series") + std::to_string(info.param.value);
    });

}  // namespace
}  // namespace heroestest

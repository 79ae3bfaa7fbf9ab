/*
 * Pins down what the configuration records look like as bytes, which record type and key fields
 * belong to each table, and how the package builder turns records into an index and a data file.
 * The wire tests encode and decode single records and compare exact sizes, since an index line
 * stores the byte length of its record. The catalogue test holds the table list against the
 * generated descriptors. The builder tests rely on both: keys are taken from the catalogue's key
 * fields, and lengths from the encoded bytes.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <set>

#include "config/config_file.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "protocol/wire.h"

namespace {

using config::ConfigFile;

TEST(RecordWireTest, ListsAreUnpackedFloatsAreFixedAndDefaultsLeftOut) {
    db_configs::hero_config hero;
    hero.set_heroid(1001);
    hero.add_skillids(21001);
    hero.add_skillids(11001);
    hero.add_skillids(3);
    hero.add_sound(-1);
    hero.set_silver(0);  // equal to its default: not written
    // Varints carry seven bits a byte: 21001 is above 16383 and takes three, 11001 two and 3 one,
    // each after a two-byte key. The -1 is sign-extended to 64 bits and so takes ten. Altogether 3
    // + 12 + 12 = 27 bytes.
    const std::string bytes = *protocol::encode(hero);
    // HeroId, three SkillIds (tag 18, one key each) and one Sound (tag 20, ten-byte varint).
    EXPECT_EQ(bytes.size(), 3u + (5 + 4 + 3) + (2 + 10));
    // The key is 18 * 8 + 0 = 144, written as 0x90 0x01. A packed list would have wire type 2 and
    // begin with 0x92.
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0x90);  // tag 18, varint
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x01);
    auto back = protocol::decode<db_configs::hero_config>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->skillids_size(), 3);
    EXPECT_EQ(back->sound(0), -1);

    db_configs::effect_fix_config fix;
    fix.set_effectid(1);
    fix.set_scale(0.0f);
    fix.set_offsety(2.5f);
    // The key and value of effectId take 2 bytes, the key and fixed four-byte float of offsetY
    // take 5. The scale of 0.0 equals its default and adds nothing.
    EXPECT_EQ(protocol::encode(fix)->size(), 2u + 5u);  // effectId and offsetY only

    db_configs::error_config error;
    error.set_errorcode(-1);
    // One byte of key and ten for the sign-extended -1.
    EXPECT_EQ(protocol::encode(error)->size(), 11u);
}

TEST(RecordWireTest, ListsDecodeWhenTheirElementsAreNotAdjacent) {
    // SkillIds (18) and Sound (20) interleaved with a plain field between them.
    const std::string bytes("\x90\x01\x05\xa0\x01\x07\x98\x01\x09\x90\x01\x06", 12);
    // The bytes hold SkillIds 5, Sound 7, SoulValue 9 and SkillIds 6, in that order. The late
    // element must be appended to its list, not replace the first one.
    auto hero = protocol::decode<db_configs::hero_config>(bytes);
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->skillids_size(), 2);
    EXPECT_EQ(hero->skillids(1), 6);
    EXPECT_EQ(hero->sound_size(), 1);
    EXPECT_EQ(hero->soulvalue(), 9);

    // The first and third drop groups are filled and the second is left out. It must read back as
    // 0 and empty, without the third group moving into its place.
    db_configs::item_drop_config drops;
    drops.set_itemid(1);
    drops.set_droptype1(1);
    drops.add_dropids1(10101);
    drops.set_droptype3(2);
    drops.add_dropids3(1);
    auto back = protocol::decode<db_configs::item_drop_config>(*protocol::encode(drops));
    EXPECT_EQ(back->droptype2(), 0);
    EXPECT_EQ(back->dropids2_size(), 0);
    EXPECT_EQ(back->dropids3(0), 1);
}

TEST(RecordWireTest, AnAbsentSubRecordReadsBackAbsent) {
    db_configs::stage_info_config stage;
    stage.set_stageid(1);
    // Calling the mutable accessor is what creates the sub-record; the others are never touched
    // and must stay absent rather than come back as zeros.
    stage.mutable_imagesize()->set_x(512);
    auto back = protocol::decode<db_configs::stage_info_config>(*protocol::encode(stage));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->has_imagesize());
    EXPECT_FALSE(back->has_hedengpos());
    EXPECT_FALSE(back->has_imagerect());
    EXPECT_FALSE(back->has_avatarrect());
}

TEST(TableCatalogueTest, NamesEveryTableAndItsRecordType) {
    EXPECT_EQ(config::allConfigFiles().size(), 140u);
    EXPECT_EQ(config::allConfigFiles().back(), ConfigFile::xilian_prefix_config);
    EXPECT_EQ(config::tableName(ConfigFile::hero_config), "hero_config");
    // A number outside the enumeration is named by its digits, so messages about unknown tables
    // still have a name to show.
    EXPECT_EQ(config::tableName(static_cast<ConfigFile>(999)), "999");
    EXPECT_EQ(config::tableByName("comic_TPL"), ConfigFile::comic_TPL);
    EXPECT_FALSE(config::tableByName("no_such_config"));

    // Fewer than the 140 tables, because some have no record type; opera_config is one, and
    // tableInfo gives null for it.
    ASSERT_EQ(config::allTableInfos().size(), 132u);
    std::set<std::string> types;
    for (const config::TableInfo& info : config::allTableInfos()) {
        SCOPED_TRACE(config::tableName(info.table));
        const google::protobuf::Descriptor* type = info.descriptor();
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name(), info.recordType);
        // The insert fails on a name already in the set, so no two tables may share a record type.
        EXPECT_TRUE(types.insert(std::string(info.recordType)).second);
        for (int i = 0; i < info.keyFieldCount; ++i) {
            const auto* field = type->FindFieldByName(std::string(info.keyFields[i]));
            ASSERT_NE(field, nullptr) << info.keyFields[i];
            // A key is built from one value per key field, so a list cannot serve as one.
            EXPECT_FALSE(field->is_repeated());
        }
        for (int f = 0; f < type->field_count(); ++f) {
            EXPECT_FALSE(type->field(f)->is_required());
            // Unpacked lists are what the sizes in the wire test above count on.
            EXPECT_FALSE(type->field(f)->is_packed());
        }
    }
    EXPECT_EQ(config::tableInfo(ConfigFile::gem_config)->recordType, "DBGemItem");
    EXPECT_EQ(config::tableInfo(ConfigFile::battle_info_config)->keyFields[0], "BattleId");
    EXPECT_EQ(config::tableInfo(ConfigFile::hero_awake_config)->keyFieldCount, 3);
    EXPECT_EQ(config::tableInfo(ConfigFile::opera_config), nullptr);
    EXPECT_EQ(config::tableInfo(ConfigFile::None), nullptr);
}

TEST(PackageBuilderTest, KeysFollowTheKeyFieldsOfTheTable) {
    db_configs::hero_awake_config awake;
    awake.set_heroseriesid(3);
    awake.set_awakestar(2);
    awake.set_awakelevel(10);
    EXPECT_EQ(config::ConfigPackageBuilder::keyOf(*config::tableInfo(ConfigFile::hero_awake_config),
                                                  awake, 1),
              "3,2,10");
    db_configs::battle_info_config battle;
    battle.set_areaid(1);
    battle.set_battleid(10101);
    // AreaId is set but does not get into the key, because BattleId alone is the key field of this
    // table.
    EXPECT_EQ(config::ConfigPackageBuilder::keyOf(
                  *config::tableInfo(ConfigFile::battle_info_config), battle, 1),
              "10101");
    db_configs::qlt_award_description_config round;
    round.set_roundnum("1-5");
    // This table's key comes from the number passed last, not from the record: the "1-5" is
    // ignored.
    EXPECT_EQ(config::ConfigPackageBuilder::keyOf(
                  *config::tableInfo(ConfigFile::qlt_award_description_config), round, 4),
              "4");
}

TEST(PackageBuilderTest, GroupsTablesAndReportsWhatCannotLoad) {
    config::ConfigPackageBuilder builder;
    db_configs::hero_config hero;
    hero.set_heroid(1);
    builder.add(ConfigFile::hero_config, hero);
    db_configs::item_config item;
    item.set_itemid(5);
    builder.add(ConfigFile::item_config, item);
    hero.set_heroid(2);
    builder.add(ConfigFile::hero_config, hero);
    EXPECT_FALSE(builder.add(ConfigFile::pet_config, hero));  // wrong record type
    EXPECT_TRUE(builder.problems().empty());
    // The heroes were added around the item but come out together. The data must follow the same
    // order as the index lines, since offsets are sums of the lengths before them.
    config::ConfigPackage package = builder.build();
    EXPECT_EQ(package.index, "34;1;2\n34;2;2\n42;5;2\n");
    EXPECT_EQ(package.data, std::string("\x08\x01\x08\x02\x08\x05", 6));

    // The explicit key "1" counts, not the record's own id, which is 2 by now. It clashes with the
    // first hero added before build(), so building does not empty the builder.
    builder.add(ConfigFile::hero_config, "1", hero);
    builder.addRaw(ConfigFile::item_config, "a;b", "");
    builder.addRaw(ConfigFile::item_config, "big", std::string(40000, 'x'));
    const std::vector<std::string> problems = builder.problems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "hero_config key '1' is repeated");
    EXPECT_EQ(problems[1], "item_config key 'a;b' holds ';' or a line break");
    EXPECT_EQ(problems[2],
              "item_config key 'big' is 40000 bytes long, more than an index line can describe");
}

}  // namespace

/*
 * Loads small configuration packages through the store and checks what the readers of single
 * tables make of them. A test fills the builder, calls loadPackage and only then creates its
 * readers, which answer from the loaded tables. The cases cover hits, misses and what is logged
 * for them, repeated or mismatched keys, and readers that join in values from a second table. What
 * a miss gives depends on the reader: a default record, a null result or an empty text.
 */
#include "config/db_configs.pb.h"
#include "config/drop_info_config.h"
#include "config/error_config.h"
#include "config/game_config.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/other_config.h"
#include "config/properity_config.h"
#include "config_fixture.h"

namespace {

using config::ConfigFile;

class CoreLoadersTest : public configtest::ConfigTest {
protected:
    void loadPackage() {
        writePackage(builder.build());
        load();
        // load() stops stepping after 1000 frames, so this catches a load that never ends as well
        // as one that failed, and prints the store's reason.
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }
    config::ConfigPackageBuilder builder;
};

TEST_F(CoreLoadersTest, AnUnknownModuleKeyOpensAtLevelHundredAndIsLoggedOnce) {
    db_configs::DBModuleUnlock unlock;
    unlock.set_modulekey("SWEEP");
    unlock.set_openlevel(8);
    builder.add(ConfigFile::module_unlock_config, unlock);
    loadPackage();

    config::ModuleUnlockConfig modules;
    EXPECT_EQ(modules.GetModuleUnlockLevel("SWEEP"), 8);
    EXPECT_EQ(modules.GetModuleUnlockLevel("GUILD_OPEN"), 100);
    // The miss yields a record that carries the key asked for, not a null result, so callers can
    // read its fields directly.
    EXPECT_EQ(modules.GetModuleUnlock("GUILD_OPEN")->modulekey(), "GUILD_OPEN");
    EXPECT_EQ(modules.GetModuleUnlockLevel("GUILD_OPEN"), 100);
    // The key was looked up three times above, yet one line is logged: only the first miss
    // reports.
    EXPECT_EQ(log.count("module_unlock_config can not find the key : GUILD_OPEN"), 1);
}

TEST_F(CoreLoadersTest, ANonPlayerTeamListsItsHeroesLeaderFirst) {
    db_configs::npc_config team;
    team.set_npcid(10);
    team.set_name("Gate watch");
    // A leader of 0 means none, so no 0 heads the list of team 10. Slots 2 and 4 are left unset
    // and are passed over too, which gives 5, 7, 9 without gaps.
    team.set_leader(0);
    team.set_npchero1(5);
    team.set_npchero3(7);
    team.set_npchero5(9);
    team.set_bigboss(7);
    builder.add(ConfigFile::npc_config, team);
    // The message is reused, so heroes 5, 7 and 9 carry over from team 10. With leader 3 set, team
    // 11 lists 3, 5, 7, 9. The builder must take the record as it stands at each add, or both
    // teams would end up alike.
    team.set_npcid(11);
    team.set_name("Gate watch");
    team.set_leader(3);
    builder.add(ConfigFile::npc_config, team);
    loadPackage();

    config::NPCConfig teams;
    auto ten = teams.getNPCConfigData(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->npcHeroIds, (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(ten->npcName(), "Gate watch");
    EXPECT_EQ(ten->bigBoss, 7);
    EXPECT_EQ(teams.getNPCConfigData(11)->npcHeroIds, (std::vector<int32_t>{3, 5, 7, 9}));
    // Equal names are stored once.
    EXPECT_EQ(teams.getNPCConfigData(11)->name, ten->name);
    // Compares pointers, not contents: a second lookup returns the same object.
    EXPECT_EQ(teams.getNPCConfigData(10), ten);

    // A missing team is none, never another team, and is logged every time.
    EXPECT_EQ(teams.getNPCConfigData(12), nullptr);
    EXPECT_EQ(teams.getNPCConfigData(12), nullptr);
    EXPECT_EQ(log.count("can not find this npcId : 12, please check up npc_config.txt!!"), 2);
}

TEST_F(CoreLoadersTest, NonPlayerHeroesTakeTheirDescriptions) {
    db_configs::npc_hero_desc_config desc;
    desc.set_descid(1);
    desc.set_desc("A maid of the inner court.");
    builder.add(ConfigFile::npc_hero_desc_config, desc);
    db_configs::npc_hero_config hero;
    hero.set_npcheroid(2001);
    hero.set_name("Palace Maid");
    // In the table desc is the number of a description. The reader replaces it with the text, so
    // maid->desc below is a string.
    hero.set_desc(1);
    hero.set_boss(1);
    hero.set_sex(2);
    hero.set_herotalk("Halt!");
    builder.add(ConfigFile::npc_hero_config, hero);
    // Everything but the id and the description number is kept from hero 2001.
    hero.set_npcheroid(2002);
    hero.set_desc(4);  // no such description
    builder.add(ConfigFile::npc_hero_config, hero);
    loadPackage();

    config::NPCHeroConfig heroes;
    EXPECT_EQ(heroes.descriptionCount(), 1u);
    auto maid = heroes.getNPCHeroConfigData(2001);
    ASSERT_NE(maid, nullptr);
    EXPECT_EQ(maid->npcName(), "Palace Maid");
    EXPECT_EQ(maid->heroTalk(), "Halt!");
    EXPECT_EQ(maid->desc, "A maid of the inner court.");
    EXPECT_TRUE(maid->isBoss);
    EXPECT_EQ(maid->gender, 2);
    auto other = heroes.getNPCHeroConfigData(2002);
    ASSERT_NE(other, nullptr);
    // An unknown description costs the hero only its text: the record is still found, with an
    // empty desc and a warning in the log.
    EXPECT_EQ(other->desc, "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "description 4 is not in"));
    EXPECT_EQ(heroes.getNPCHeroConfigData(2003), nullptr);

    // The descriptions were read whole and stay readable for another reader.
    EXPECT_TRUE(
        store().GetAllItem<db_configs::npc_hero_desc_config>(ConfigFile::npc_hero_desc_config));
}

TEST_F(CoreLoadersTest, WithoutTheirTablesTheWholeReadersStayEmpty) {
    // Nothing was added to the builder, and the load must still succeed. A table that is absent
    // shows up only when a reader asks for it, as a log line and an empty result.
    loadPackage();
    config::NPCHeroConfig heroes;
    config::ProperityConfig attributes;
    EXPECT_EQ(heroes.descriptionCount(), 0u);
    EXPECT_TRUE(attributes.getPropertySort().empty());
    EXPECT_TRUE(log.contains("DBProtoManager can not find the ConfigFile : properity_config"));
}

TEST_F(CoreLoadersTest, AttributesKeepTheOrderOfTheirLines) {
    // Id 1 comes twice to test duplicates, and the ids are out of numeric order to tell line order
    // from sorting. The first row names the tuple type; the braced rows after it are converted to
    // that type.
    for (auto [id, name, percent] : {std::tuple{3, "Physical defence", 0},
                                     {1, "Life", 0},
                                     {5, "Critical rate", 1},
                                     {1, "Life again", 0}}) {
        db_configs::properity_config attribute;
        attribute.set_properityid(id);
        attribute.set_properityname(name);
        attribute.set_percentage(percent);
        builder.add(ConfigFile::properity_config, attribute);
    }
    loadPackage();
    config::ProperityConfig attributes;
    EXPECT_EQ(attributes.getPropertySort(), (std::vector<int32_t>{3, 1, 5}));
    EXPECT_EQ(attributes.getProperity(5)->properityPercentage, 1);
    EXPECT_EQ(attributes.getProperity(1)->properityName, "Life");
    EXPECT_EQ(attributes.getProperity(2), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "properity_config: attribute 1 is listed again; the first is kept"));
}

TEST_F(CoreLoadersTest, DropInfosAreFoundByTheirPair) {
    db_configs::drop_infos_config drop;
    drop.set_type(2);
    drop.set_parmid(15);
    drop.set_icon("icons/shop");
    drop.set_desname("Shop");
    builder.add(ConfigFile::drop_infos_config, drop);
    loadPackage();
    // The order of the pair is part of the key: type 2 with parameter 15 gives "2 + 15", while the
    // swapped pair gives "15 + 2" and finds nothing below.
    EXPECT_EQ(config::DropInfoConfig::cacheKey(2, 15), "2 + 15");
    config::DropInfoConfig drops;
    auto found = drops.getDropInfoData(2, 15);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mPath, "icons/shop");
    EXPECT_EQ(found->mDes, "Shop");
    EXPECT_EQ(drops.getDropInfoData(2, 15), found);
    EXPECT_EQ(drops.getDropInfoData(15, 2), nullptr);
}

TEST_F(CoreLoadersTest, GameValuesErrorsAndOtherItems) {
    db_configs::game_config value;
    value.set_name("GameEntryMenuLevel");
    // Stored as a number but handed out as text, so 12 is read back as "12". A name that is not in
    // the table gives an empty text.
    value.set_value(12);
    builder.add(ConfigFile::game_config, value);
    db_configs::error_config error;
    error.set_errorcode(-10010);
    // The alert type is a negative number in the table, and the reader turns -7 into
    // InsufficientSilver.
    error.set_alerttype(-7);
    error.set_title("Not enough silver");
    builder.add(ConfigFile::error_config, error);
    db_configs::other_config other;
    other.set_otherid(20002);
    other.set_othertype(6);
    other.set_sellcoin(5);
    builder.add(ConfigFile::other_config, other);
    db_configs::item_config item;
    // Must equal the otherid above, because the reader finds the name and colour through this
    // shared id.
    item.set_itemid(20002);
    item.set_itemname("Sweep ticket");
    item.set_itemcolor(2);
    builder.add(ConfigFile::item_config, item);
    loadPackage();

    config::GameConfig game;
    EXPECT_EQ(game.getGameValue("GameEntryMenuLevel"), "12");
    EXPECT_EQ(game.getGameValue("Missing"), "");

    config::ErrorConfig errors;
    auto silver = errors.getErrorConfigData(-10010);
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->alertType, config::ErrorAlertType::InsufficientSilver);
    EXPECT_EQ(silver->title, "Not enough silver");
    EXPECT_EQ(errors.getErrorConfigData(-1), nullptr);

    config::OtherConfig others;
    auto ticket = others.getOtherData(20002);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->otherType, config::OtherConfig::OtherType::SweepPapaer);
    EXPECT_EQ(ticket->sellCoin, 5);
    // The item's name and colour come from the item table.
    EXPECT_EQ(ticket->name(), "Sweep ticket");
    EXPECT_EQ(ticket->color(), 2);
    EXPECT_EQ(others.getOtherData(1), nullptr);
}

TEST_F(CoreLoadersTest, ARecordStoredUnderAnotherKeyIsReported) {
    db_configs::game_config value;
    value.set_name("Renamed");
    value.set_value(3);
    // The key is passed explicitly here, so the record is stored under a name that differs from
    // its own name field.
    builder.add(ConfigFile::game_config, "GameEntryMenuLevel", value);
    loadPackage();
    config::GameConfig game;
    // Lookup goes by the stored key, so the value 3 is still found. The mismatch leads to a
    // warning, not to a rejected record.
    EXPECT_EQ(game.getGameValue("GameEntryMenuLevel"), "3");
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning,
                     "game_config record under key 'GameEntryMenuLevel' is named 'Renamed'"));
}

}  // namespace

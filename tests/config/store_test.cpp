/*
 * Runs the config store against packages the tests write to disk, and checks what reads return,
 * what is logged and which load state results. A package is two files: an index whose lines give
 * table number, key and length, and a data file with the encoded records end to end. Tests build
 * one with ConfigPackageBuilder or write both files by hand, call load(), then ask store() for a
 * record by key or for a whole table. Lookups by key decode one record each time, while whole
 * reads keep their records, and the two react differently to damaged data.
 */
#include <fmt/format.h>

#include "config/db_configs.pb.h"
#include "config/table_loader.h"
#include "config_fixture.h"
#include "protocol/wire.h"

namespace {

using config::ConfigFile;
using config::ConfigLoadState;
using config::DBProtoManager;

// The id becomes the record's key in hero_config, and the name lets a test tell which record came
// back.
db_configs::hero_config hero(int id, std::string name) {
    db_configs::hero_config record;
    record.set_heroid(id);
    record.set_heroname(std::move(name));
    return record;
}

class StoreTest : public configtest::ConfigTest {
protected:
    // For tests that need a good load. A failed ASSERT returns from this helper only and the test
    // body goes on, so read the first failure: it prints the store's reason.
    void loadPackage(const config::ConfigPackageBuilder& builder) {
        writePackage(builder.build());
        load();
        ASSERT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
    }
};

// Keys come from the record's own fields: a number, a negative number, a text, or several numbers.
// The awake record has three parts, in the order series, star, level.
TEST_F(StoreTest, FindsRecordsUnderEveryKeyForm) {
    config::ConfigPackageBuilder builder;
    builder.add(ConfigFile::hero_config, hero(7, "Lady Hua"));
    db_configs::error_config error;
    error.set_errorcode(-1811);
    error.set_content("logged in elsewhere");
    builder.add(ConfigFile::error_config, error);
    db_configs::drop_infos_config drop;
    drop.set_type(3);
    drop.set_parmid(12);
    builder.add(ConfigFile::drop_infos_config, drop);
    db_configs::hero_awake_config awake;
    awake.set_heroseriesid(3);
    awake.set_awakestar(2);
    awake.set_awakelevel(10);
    awake.set_costsilver(5000);
    builder.add(ConfigFile::hero_awake_config, awake);
    db_configs::DBModuleUnlock unlock;
    unlock.set_modulekey("GUILD_OPEN");
    unlock.set_openlevel(20);
    builder.add(ConfigFile::module_unlock_config, unlock);
    loadPackage(builder);

    auto found = store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->heroname(), "Lady Hua");
    EXPECT_EQ(
        store().GetConfigItem<db_configs::error_config>(ConfigFile::error_config, -1811)->content(),
        "logged in elsewhere");
    // GetItem takes the finished key text, with the parts joined by a comma. GetConfigItem below
    // reaches the same record from separate arguments, so their order matters: 12, 3 would be
    // another key.
    EXPECT_NE(store().GetItem<db_configs::drop_infos_config>(ConfigFile::drop_infos_config, "3,12"),
              nullptr);
    EXPECT_NE(
        store().GetConfigItem<db_configs::drop_infos_config>(ConfigFile::drop_infos_config, 3, 12),
        nullptr);
    EXPECT_EQ(
        store()
            .GetConfigItem<db_configs::hero_awake_config>(ConfigFile::hero_awake_config, 3, 2, 10)
            ->costsilver(),
        5000);
    EXPECT_EQ(store()
                  .GetConfigItem<db_configs::DBModuleUnlock>(ConfigFile::module_unlock_config,
                                                             "GUILD_OPEN")
                  ->openlevel(),
              20);
    // Key parts held as text work too. The vector is a named variable because the span only points
    // at its strings.
    const std::vector<std::string> parts{"3", "2", "10"};
    EXPECT_NE(store().GetConfigItem<db_configs::hero_awake_config>(ConfigFile::hero_awake_config,
                                                                   std::span(parts)),
              nullptr);

    // Keys match verbatim and case-sensitively; unknown tables and keys give none silently.
    log.clear();
    EXPECT_EQ(store().GetConfigItem<db_configs::DBModuleUnlock>(ConfigFile::module_unlock_config,
                                                                "guild_open"),
              nullptr);
    EXPECT_EQ(store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 8), nullptr);
    EXPECT_EQ(store().GetConfigItem<db_configs::item_config>(ConfigFile::item_config, 7), nullptr);
    // The log was cleared just before the three failed lookups, so any line here would come from
    // them. A whole read of an absent table, by contrast, logs a warning.
    EXPECT_TRUE(log.lines().empty()) << log.text();

    // Every lookup decodes afresh.
    auto again = store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 7);
    // Both pointers are still held, so one address cannot have been reused for the other and the
    // comparison means two objects.
    EXPECT_NE(again.get(), found.get());
    EXPECT_EQ(again->heroname(), found->heroname());
}

TEST_F(StoreTest, AWholeReadKeepsItsRecordsForLaterReaders) {
    config::ConfigPackageBuilder builder;
    // Ids go in as 3, 1, 2 so that the order tells: a whole read returns records as the package
    // lists them, not sorted by key.
    builder.add(ConfigFile::hero_config, hero(3, "c"));
    builder.add(ConfigFile::hero_config, hero(1, "a"));
    builder.add(ConfigFile::hero_config, hero(2, "b"));
    loadPackage(builder);

    auto first = store().GetAllItem<db_configs::hero_config>(ConfigFile::hero_config);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 3u);
    EXPECT_EQ((*first)[0]->heroid(), 3);
    EXPECT_EQ((*first)[1]->heroid(), 1);
    EXPECT_EQ((*first)[2]->heroid(), 2);

    // A second reader and key lookups still find the table.
    auto second = store().GetAllItem<db_configs::hero_config>(ConfigFile::hero_config);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), 3u);
    // Both whole reads hand out the very same record objects, so a change made through one result
    // would show in the other.
    EXPECT_EQ((*second)[0].get(), (*first)[0].get());
    auto byKey = store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 1);
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(byKey->heroname(), "a");
    EXPECT_NE(byKey.get(), (*first)[1].get());  // a copy: callers may change theirs
    EXPECT_FALSE(log.contains("can not find the ConfigFile"));
}

TEST_F(StoreTest, AWholeReadSpansRecordsThatFollowADuplicate) {
    // Lengths 10, 20 (a duplicate key) and 5: the third record lies at 30, beyond the 15 bytes
    // that the accepted lengths add up to.
    db_configs::DBIconPath icon;
    icon.set_iconres("icons/ab");
    const std::string first = *protocol::encode(icon);
    icon.set_iconres("icons/" + std::string(12, 'x'));
    const std::string duplicate = *protocol::encode(icon);
    icon.set_iconres("i/b");
    const std::string third = *protocol::encode(icon);
    // Each encoding is the text plus two bytes, a tag and a length: 8 + 2, 18 + 2 and 3 + 2. The
    // index written below relies on these sizes.
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(duplicate.size(), 20u);
    ASSERT_EQ(third.size(), 5u);
    // The lines hold lengths but no offsets, so a record starts where the lengths of all lines
    // before it end: 0, 10 and 30. The rejected duplicate must still be counted, or the third
    // record would be sought at 10, inside the duplicate.
    writeFile(DBProtoManager::kIndexFile, "105;1;10\n105;1;20\n105;2;5\n");
    writeFile(DBProtoManager::kDataFile, first + duplicate + third);
    load();
    // A duplicate key is logged as an error but does not fail the load.
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "icon_preload_config, has contain the key : 1"));

    auto icons = store().GetAllItem<db_configs::DBIconPath>(ConfigFile::icon_preload_config);
    ASSERT_TRUE(icons);
    // The first record under a key wins, and the duplicate leaves no gap in the result.
    ASSERT_EQ(icons->size(), 2u);
    EXPECT_EQ((*icons)[0]->iconres(), "icons/ab");
    EXPECT_EQ((*icons)[1]->iconres(), "i/b");
}

TEST_F(StoreTest, WholeReadsReportMissingAndDamagedTables) {
    config::ConfigPackageBuilder builder;
    builder.add(ConfigFile::hero_config, hero(1, "a"));
    builder.addRaw(ConfigFile::item_config, "1", "\x08\x01");
    // The bytes announce a text of 5 bytes and only 2 follow, so decoding fails. The literal is in
    // two pieces because a hex escape takes in every hex digit after it, and "ab" would become
    // part of it.
    builder.addRaw(ConfigFile::item_config, "2",
                   std::string("\x0a\x05"
                               "ab",
                               4));  // truncated
    // The load accepts a record that cannot be decoded; the damage shows only when the record is
    // read.
    loadPackage(builder);

    // An absent table and a damaged one both give a false result. The log tells them apart: a
    // warning here, errors below.
    EXPECT_FALSE(store().GetAllItem<db_configs::pet_config>(ConfigFile::pet_config));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "DBProtoManager can not find the ConfigFile : pet_config"));

    EXPECT_FALSE(store().GetAllItem<db_configs::item_config>(ConfigFile::item_config));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "item_config key 2"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "item_config: the table is not read, a record does not decode"));
    // The table keeps its entry: the good record is still there by key.
    EXPECT_NE(store().fileIndex(ConfigFile::item_config), nullptr);
    EXPECT_NE(store().GetConfigItem<db_configs::item_config>(ConfigFile::item_config, 1), nullptr);
    EXPECT_EQ(store().GetConfigItem<db_configs::item_config>(ConfigFile::item_config, 2), nullptr);

    // A loader that reads a damaged table whole at creation raises; an absent one is empty.
    EXPECT_THROW(config::TableLoader<db_configs::item_config>(ConfigFile::item_config,
                                                              config::TableRead::WholeAtCreation),
                 config::ConfigError);
    config::TableLoader<db_configs::pet_config> pets(ConfigFile::pet_config,
                                                     config::TableRead::WholeAtCreation);
    EXPECT_TRUE(pets.getAllRecords().empty());
}

TEST_F(StoreTest, ABlockBeyondTheDataFileIsLoggedWithItsNumbers) {
    config::ConfigPackageBuilder builder;
    builder.add(ConfigFile::hero_config, hero(1, "a"));
    builder.add(ConfigFile::hero_config, hero(2, "b"));
    config::ConfigPackage package = builder.build();
    writePackage(package);
    load();
    ASSERT_TRUE(store().isLoaded());
    // The data file shrinks after the load (another process truncated it).
    const size_t full = package.data.size();
    writeFile(DBProtoManager::kDataFile, package.data.substr(0, full - 1));
    // Drops the store that loaded the full file, so the next load() works on a new one.
    config::DBProtoManager::clearInstance();
    load();  // the data file is reopened with its new length; the load fails on it
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    // Removes what the failed load logged, so the message checked below comes from the whole read.
    log.clear();
    EXPECT_FALSE(store().GetAllItem<db_configs::hero_config>(ConfigFile::hero_config));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error,
                     fmt::format("offset: 0, length : {}, file length : {}", full, full - 1)))
        << log.text();
    // The index outlives the failed load, and a lookup by key needs only its own bytes. Hero 1
    // lies wholly inside the shortened file and is found; hero 2 lost its last byte and is not.
    EXPECT_NE(store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 1), nullptr);
    EXPECT_EQ(store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 2), nullptr);
}

TEST_F(StoreTest, ClearClosesTheFileAndEmptiesTheIndex) {
    config::ConfigPackageBuilder builder;
    builder.add(ConfigFile::hero_config, hero(1, "a"));
    loadPackage(builder);
    store().Clear();
    EXPECT_EQ(store().tableCount(), 0);
    EXPECT_EQ(store().GetConfigItem<db_configs::hero_config>(ConfigFile::hero_config, 1), nullptr);
    // The state tells how the last load ended, not whether tables are present: it stays Loaded
    // although the index is now empty.
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded);
}

TEST_F(StoreTest, ALoaderThatThrowsFailsTheLoadWithItsName) {
    // The constructor throws, so make_shared in the provider below never returns and setProto is
    // not reached.
    struct Broken : config::BaseProtoData {
        Broken() { throw config::ConfigError("table pet_config cannot be read"); }
    };
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    // The order holds this one name, which gives the "1 of 1" in the reason. It has to be set
    // before load(), which runs the loaders.
    loaders.setOrder({"Broken"});
    loaders.provide("Broken", [](config::ProtoManager& registry) {
        registry.setProto<Broken>(std::make_shared<Broken>(), false);
    });
    writePackage(config::ConfigPackageBuilder().build());
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Failed);
    EXPECT_EQ(store().failureReason(),
              "config loader Broken (1 of 1) failed: table pet_config cannot be read");
}

TEST_F(StoreTest, TheFileSchemeIsRemovedFromPaths) {
    engine::FileSystem::setDataFolder("file:///data/app");
    EXPECT_EQ(DBProtoManager::extraConfigPath("db_index.txt"),
              "/data/app/assets/extraconfig/db_index.txt");
}

}  // namespace

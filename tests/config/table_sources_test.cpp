/*
 * Feeds JSON table sources to the table compiler and checks the package lines or the error texts
 * that come out. Each source goes through a shared builder, which collects accepted records, and
 * an error list, which names the file and record at fault. One test also writes the built package
 * and loads it into the store, so the compiler's keys and encoding are checked against the code
 * that reads them.
 */
#include "table_compiler/table_sources.h"

#include "config/db_configs.pb.h"
#include "config_fixture.h"

namespace {

using config::ConfigFile;

class TableSourcesTest : public configtest::ConfigTest {
protected:
    // The name "t.json" is only a label that starts each error text; the JSON comes from the
    // argument.
    bool addTable(ConfigFile table, std::string_view json) {
        return tools::addTableSource(builder, table, json, "t.json", errors);
    }
    config::ConfigPackageBuilder builder;
    std::vector<std::string> errors;
};

TEST_F(TableSourcesTest, RecordsBecomeIndexLinesUnderTheirKeys) {
    ASSERT_TRUE(addTable(ConfigFile::equip_grow_config,
                         R"([{"GrowId": 1, "Level": 2, "AttrType": 2, "AttrValue": 20},
                             {"GrowId": 1, "Level": 3, "AttrValue": -5}])"))
        << errors.front();
    ASSERT_TRUE(
        addTable(ConfigFile::stage_info_config,
                 R"([{"StageId": 1, "HeDengPos": {"x": 1.5, "y": -2}, "StageName": "宫"}])"));
    config::ConfigPackage package = builder.build();
    // Table number, then the key from GrowId and Level, then the length, which is left out of the
    // check. Table 69 comes first although 61 is lower, so tables are not sorted by rising number.
    EXPECT_EQ(package.index.substr(0, 7), "69;1,2;");
    // The leading line break ties the match to the start of a line, so a number such as 169 cannot
    // match.
    EXPECT_NE(package.index.find("\n69;1,3;"), std::string::npos);
    EXPECT_NE(package.index.find("\n61;1;"), std::string::npos);

    writePackage(package);
    load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    auto grow =
        store().GetConfigItem<db_configs::equip_grow_config>(ConfigFile::equip_grow_config, 1, 3);
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->attrvalue(), -5);
    auto stages = store().GetAllItem<db_configs::stage_info_config>(ConfigFile::stage_info_config);
    ASSERT_TRUE(stages);
    EXPECT_FLOAT_EQ((*stages)[0]->hedengpos().x(), 1.5f);
    EXPECT_EQ((*stages)[0]->stagename(), "宫");
}

TEST_F(TableSourcesTest, BadSourcesAreRefusedWithTheRecordNamed) {
    struct Case {
        ConfigFile table;
        const char* json;
        const char* error;
    };
    // Records are counted from 1. Each error is only the start of the expected text, so cases
    // ending in "record 1: " leave the detail open. The last case fails even with no records,
    // because the table itself has no type.
    const Case cases[] = {
        {ConfigFile::hero_config, R"([{"HeroId": 1}, {"HeroId": 1}])",
         "t.json: record 2: key '1' is taken by record 1"},
        {ConfigFile::hero_config, R"([{"HeroId": 1, "HeroNmae": "x"}])", "t.json: record 1: "},
        {ConfigFile::hero_config, R"([{"HeroId": "one"}])", "t.json: record 1: "},
        {ConfigFile::hero_config, R"([3])", "t.json: record 1: not an object"},
        {ConfigFile::hero_config, R"({"HeroId": 1})", "t.json: expected an array of records"},
        {ConfigFile::hero_config, R"([{"HeroId": 1},)", "t.json: "},
        {ConfigFile::opera_config, R"([])", "t.json: table opera_config has no record type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The list is shared by all cases; clearing it makes front() this case's first error.
        errors.clear();
        EXPECT_FALSE(addTable(c.table, c.json));
        ASSERT_FALSE(errors.empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << errors.front();
    }
    // Nothing of a refused source reaches the package.
    EXPECT_EQ(builder.recordCount(), 0);
}

TEST_F(TableSourcesTest, FightDefinitionsNeedAKnownKind) {
    EXPECT_TRUE(
        tools::addFightSource(builder, R"([{"key": "skill", "skillid": 1}])", "f.json", errors));
    EXPECT_EQ(builder.fightLineCount(), 1);
    // Both definitions are bad, one misspelled and one without a key, and both are reported in a
    // single call.
    EXPECT_FALSE(
        tools::addFightSource(builder, R"([{"key": "skil"}, {"skillid": 2}])", "f.json", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], R"(f.json: definition 1: "key" must be "skill", "passive" or "buff")");
    EXPECT_EQ(builder.fightLineCount(), 1);
}

TEST_F(TableSourcesTest, AFolderWithAFileNamedAfterNoTableFails) {
    const auto folder = extraconfig() / "sources";
    ASSERT_TRUE(engine::FileSystem::writeText(folder / "hero_config.json", R"([{"HeroId": 1}])"));
    ASSERT_TRUE(engine::FileSystem::writeText(folder / "heroes.json", "[]"));
    tools::CompileSummary summary;
    EXPECT_FALSE(tools::compileFolder(folder, builder, summary, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "heroes.json: no table is named heroes");
    // The good file still counts although the folder as a whole fails.
    EXPECT_EQ(summary.tables, 1);
}

TEST_F(TableSourcesTest, TheShippedSourcesCompileCleanly) {
    tools::CompileSummary summary;
    EXPECT_TRUE(tools::compileFolder(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables",
                                     builder, summary, errors))
        << (errors.empty() ? "" : errors.front());
    EXPECT_GT(summary.tables, 100);
    // An exact count, unlike the lower bound on tables, so adding or removing a shipped fight
    // definition means changing it.
    EXPECT_EQ(summary.fightLines, 16);
}

}  // namespace

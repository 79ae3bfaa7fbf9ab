/*
 * Loads the complete package that ships with the program, with all the real loaders, and checks
 * that its contents fit together. The first test compares the shipped files with the ones compiled
 * from their sources. The next ones follow references from table to table, so that an id without a
 * record shows up here and not in play. The last test damages a copy of the data file and checks
 * where the start-up stops and with what message. Each test works on copies of the files written
 * through the fixture, so the shipped ones stay unchanged.
 */
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

#include "all_loaders.h"
#include "config/db_configs.pb.h"
#include "config/game_config.h"
#include "config/module_unlock_config.h"
#include "config/npc_config.h"
#include "config/properity_config.h"
#include "config_fixture.h"
#include "app/hero_data/hero_config.h"
#include "features/items/item_config.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/pvp/fragment_config.h"
#include "ui/widgets/ui_effect_config.h"

namespace {

using config::ConfigFile;
using config::DBProtoManager;

const std::filesystem::path kShipped =
    std::filesystem::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
// The build writes its own copy of the package here; both directories come in as compile-time
// definitions.
const std::filesystem::path kBuilt =
    std::filesystem::path(VERMILION_PACKAGE_BUILD_DIR) / "extraconfig";
constexpr std::string_view kFiles[] = {DBProtoManager::kIndexFile, DBProtoManager::kDataFile,
                                       DBProtoManager::kFightFile};

// A file that cannot be read gives an empty string, the same as an empty file, so a caller for
// whom that matters has to check.
std::string readFile(const std::filesystem::path& path) {
    auto text = engine::FileSystem::readText(path);
    return text ? *text : std::string();
}

class SampleSetTest : public configtest::ConfigTest {
protected:
    void installShipped() {
        for (std::string_view file : kFiles) writeFile(file, readFile(kShipped / file));
    }
    // The loaders must be provided before load(), because the load itself creates them once the
    // index has been read.
    void loadShipped() {
        installShipped();
        configtest::provideAllConfigLoaders();
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }
    template <typename T>
    std::vector<std::shared_ptr<const T>> all(ConfigFile table) {
        // GetAllItem gives null for a table it cannot deliver. That becomes an empty list here, so
        // a loop over it simply does nothing.
        auto records = store().GetAllItem<T>(table);
        return records ? *records : std::vector<std::shared_ptr<const T>>{};
    }
    // The key type is left open because tables are looked up by number as well as by text.
    template <typename T, typename K>
    bool has(ConfigFile table, K key) {
        return store().GetConfigItem<T>(table, key) != nullptr;
    }
};

TEST_F(SampleSetTest, TheShippedFilesAreTheCompiledSources) {
    for (std::string_view file : kFiles) {
        SCOPED_TRACE(file);
        const std::string built = readFile(kBuilt / file);
        // Two unreadable files would both come back empty and compare as equal, so the built one
        // is checked first.
        ASSERT_FALSE(built.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files, one of
        // which is binary.
        EXPECT_TRUE(built == readFile(kShipped / file))
            << "content/package/extraconfig is out of date: build the target "
               "update_config_package";
    }
}

TEST_F(SampleSetTest, LoadsWithEveryLoaderCreatedInOrder) {
    loadShipped();
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "")) << log.text();

    config::ProtoManager& registry = config::ProtoManager::Instance();
    ASSERT_EQ(registry.protoCount(), 125);
    auto order = config::ConfigLoaders::standardOrder();
    // The registry lists its loaders in the order they were created, so comparing place by place
    // proves the sequence and not just the set. Its names carry their namespaces, which are cut
    // off for the comparison.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(config::ConfigLoaders::unqualifiedName(registry.protoNames()[i]), order[i]);
    }
    auto first = registry.getProto<config::GameConfig>();
    ASSERT_NE(first, nullptr);
    // A second lookup must return the same object, not a new loader.
    EXPECT_EQ(registry.getProto<config::GameConfig>(), first);
    auto last = registry.getProto<features::jewels::XiLianPrefixConfig>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(registry.getProto<features::jewels::XiLianPrefixConfig>(), last);

    // What the road to the first battle asks of the configuration.
    EXPECT_EQ(first->getGameValue("GameEntryMenuLevel"), "3");
    EXPECT_EQ(registry.getProto<config::ModuleUnlockConfig>()->GetModuleUnlockLevel(
                  "AUTO_FIGHT_UNLOCK_LEVEL"),
              3);
    EXPECT_EQ(registry.getProto<app::hero_data::HeroConfig>()->getRecord(1001)->heroname(),
              "Shen Wanyi");
    EXPECT_EQ(registry.getProto<config::NPCConfig>()->getNPCConfigData(103)->npcHeroIds,
              (std::vector<int32_t>{1002003, 1002001, 1002002}));
    EXPECT_EQ(registry.getProto<config::ProperityConfig>()->getPropertySort().size(), 6u);
    EXPECT_EQ(registry.getProto<ui::UIEffectConfig>()->GetEffecetUrl(1), "uieffects/button_glow");
    // The fragment loader took its item names from the item loader during the load.
    const auto* fragment =
        registry.getProto<features::pvp::FragmentConfig>()->getFragmentData(50001);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->name, "Jade hairpin fragment");
    // Item-like entries read names through the item loader.
    EXPECT_EQ(config::ItemDataBase(20002).name(), "Sweep ticket");

    auto lines = registry.getFightConfigs();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->size(), 16u);
    for (const std::string& line : *lines) {
        // Each line has to be a complete JSON document by itself; parse throws on anything else,
        // and that fails the test.
        auto definition = nlohmann::json::parse(line);
        EXPECT_TRUE(definition["key"] == "skill" || definition["key"] == "buff" ||
                    definition["key"] == "passive")
            << line;
    }
}

TEST_F(SampleSetTest, EveryReferenceOfTheMainRoadResolves) {
    loadShipped();
    // The battle-skill file is no table, so its skill ids are gathered first to let each hero's
    // skills be looked up in them. Lines for buffs and passives are left out.
    std::set<int> fightSkills;
    for (const std::string& line : *config::ProtoManager::Instance().getFightConfigs()) {
        auto definition = nlohmann::json::parse(line);
        if (definition["key"] == "skill") fightSkills.insert(definition["skillid"].get<int>());
    }
    for (const auto& hero : all<db_configs::hero_config>(ConfigFile::hero_config)) {
        SCOPED_TRACE(hero->heroid());
        // The extra parentheses are needed because the preprocessor splits macro arguments at
        // commas, including the one between template arguments.
        EXPECT_TRUE((
            has<db_configs::hero_series_config>(ConfigFile::hero_series_config, hero->seriesid())));
        EXPECT_TRUE((has<db_configs::hero_res_config>(ConfigFile::hero_res_config, hero->resid())));
        EXPECT_TRUE((has<db_configs::soul_config>(ConfigFile::soul_config, hero->soulid())));
        EXPECT_TRUE((has<db_configs::talent_config>(ConfigFile::talent_config, hero->talentid())));
        EXPECT_TRUE((has<db_configs::hero_orientation_config>(ConfigFile::hero_orientation_config,
                                                              hero->orientationid())));
        // A skill needs all three: its record, its description and its definition in the
        // battle-skill file.
        for (int skill : hero->skillids()) {
            EXPECT_TRUE((has<db_configs::skill_config>(ConfigFile::skill_config, skill)));
            EXPECT_TRUE((has<db_configs::skill_desc_config>(ConfigFile::skill_desc_config, skill)));
            EXPECT_EQ(fightSkills.count(skill), 1u) << skill;
        }
    }
    // The battles outside the campaign (area 90: the where-to-go hunt's, on its own map, and the
    // cool platform's and the challenge's) sit in no campaign stage: a stage record for them
    // would put them on the campaign's chapter pages.
    constexpr int32_t kHuntArea = 90;
    // The stage table has no key: its records are found by their StageId, not their place.
    std::set<int> stageIds;
    for (const auto& stage : all<db_configs::stage_info_config>(ConfigFile::stage_info_config))
        stageIds.insert(stage->stageid());
    for (const auto& battle : all<db_configs::battle_info_config>(ConfigFile::battle_info_config)) {
        SCOPED_TRACE(battle->battleid());
        EXPECT_TRUE(battle->areaid() == kHuntArea || stageIds.count(battle->stageid()) == 1);
        for (int npc :
             {battle->npc1(), battle->npc2(), battle->npc3(), battle->npc4(), battle->npc5()}) {
            // Zero marks a place with no team, not a reference.
            if (npc != 0) {
                EXPECT_TRUE((has<db_configs::npc_config>(ConfigFile::npc_config, npc)));
            }
        }
        // A drop entry is "item id,drop type": the popups show an entry of one part as no drop.
        for (const std::string& item : {battle->item1(), battle->item2()}) {
            if (item.empty()) continue;
            // An entry such as "20002,1" is split at its comma, and "20002" is looked up as a text
            // key. There must be exactly one comma: the check below looks for a second.
            const size_t comma = item.find(',');
            ASSERT_NE(comma, std::string::npos) << item;
            EXPECT_TRUE((has<db_configs::item_config>(ConfigFile::item_config, item.substr(0, comma))));
            EXPECT_EQ(item.find(',', comma + 1), std::string::npos) << item;
        }
    }
    for (const auto& team : all<db_configs::npc_config>(ConfigFile::npc_config)) {
        // This follows two steps: a team names its heroes by id, and each of those names a picture
        // record. The hero is fetched and not just tested, because its picture id is needed for
        // the second step.
        for (int id : {team->leader(), team->npchero1(), team->npchero2(), team->npchero3(),
                       team->npchero4(), team->npchero5()}) {
            if (id == 0) continue;
            auto hero =
                store().GetConfigItem<db_configs::npc_hero_config>(ConfigFile::npc_hero_config, id);
            ASSERT_NE(hero, nullptr) << id;
            EXPECT_TRUE(
                (has<db_configs::hero_res_config>(ConfigFile::hero_res_config, hero->resid())));
        }
    }
    // The item loader's fall-back item.
    EXPECT_TRUE((has<db_configs::item_config>(ConfigFile::item_config, 10001)));
    // The hero picture loader's fall-back picture, in both picture tables.
    EXPECT_TRUE((has<db_configs::hero_res_config>(ConfigFile::hero_res_config, 10001)));
    EXPECT_TRUE((has<db_configs::hero_res_config_special>(ConfigFile::hero_res_config_special, 10001)));
    // Every table a loader reads whole at creation holds records.
    int wholeTables = 0;
    for (const config::TableInfo& info : config::allTableInfos()) {
        // Tables that are read record by record may be empty, and a table the package does not
        // contain has no index to check.
        if (!info.readWhole || store().fileIndex(info.table) == nullptr) continue;
        ++wholeTables;
        EXPECT_GT(store().fileIndex(info.table)->Count(), 0);
    }
    // Guards the loop itself: if the lookups all came back null, it would check nothing and still
    // pass.
    EXPECT_GE(wholeTables, 32);
}

// The open level of each slot the team screens show: the six of the team ("TeamPos_Pos1" to 6)
// and the six of the support team after them (7 to 12). A slot without a record would open at
// the fall-back level 100 with an error in the log.
TEST_F(SampleSetTest, EveryTeamAndSupportSlotHasAnOpenLevel) {
    loadShipped();
    for (int slot = 1; slot <= 12; ++slot) {
        // Slot 7 gives "TeamPos_Pos7", the first of the support team. The table is keyed by this
        // text, so the key is passed as a string view.
        const std::string key = "TeamPos_Pos" + std::to_string(slot);
        EXPECT_TRUE((has<db_configs::DBModuleUnlock>(ConfigFile::module_unlock_config,
                                                     std::string_view(key))))
            << key;
    }
}

TEST_F(SampleSetTest, ADamagedRecordFileStopsTheStartUpWithAClearDiagnostic) {
    installShipped();
    // Garble the descriptions that the fourth loader reads whole at creation.
    std::string data = readFile(kShipped / DBProtoManager::kDataFile);
    // The index holds no offsets, so they are added up here the same way the loader does it, over
    // the lines of all tables.
    int64_t offset = 0;
    // -1 means that no line of the table has been seen yet; the check after the loop makes sure
    // one was.
    int64_t descBegin = -1;
    int64_t descEnd = 0;
    // The lambda returns the lines by value, and the range loop keeps that temporary alive until
    // it ends.
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::istringstream in(readFile(kShipped / DBProtoManager::kIndexFile));
             for (std::string l; std::getline(in, l);) lines.push_back(l);
             return lines;
         }()) {
        auto parsed = config::parseIndexLine(line);
        ASSERT_TRUE(parsed.line);
        if (parsed.line->table == config::toInt(ConfigFile::npc_hero_desc_config)) {
            // The begin is set once, the end moves on with each line of the table. The span
            // between them is that table alone, because the package builder writes each table in
            // one piece.
            if (descBegin < 0) descBegin = offset;
            descEnd = offset + parsed.line->length;
        }
        offset += parsed.line->length;
    }
    ASSERT_GE(descBegin, 0);
    // Each 0xFF byte says that another varint byte follows, so the first field key never ends and
    // the record cannot be decoded. The file keeps its size, so the size check passes and the
    // failure comes from the loader that reads the table.
    std::fill(data.begin() + descBegin, data.begin() + descEnd, '\xFF');
    writeFile(DBProtoManager::kDataFile, data);

    configtest::provideAllConfigLoaders();
    load();
    EXPECT_EQ(store().loadState(), config::ConfigLoadState::Failed);
    EXPECT_EQ(store().failureReason(),
              "config loader NPCHeroConfig (4 of 125) failed: table npc_hero_desc_config cannot "
              "be read");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "cannot decode npc_hero_desc_config key 1 as "
                             "db_configs.npc_hero_desc_config"))
        << log.text();
    // The loaders before it exist; none after it.
    EXPECT_EQ(config::ProtoManager::Instance().protoCount(), 3);

    // A record file cut short is caught before any loader runs.
    config::DBProtoManager::clearInstance();
    // The loaders created before the failure have to go too, or the count at the end would still
    // be 3. The functions that create them stay provided.
    config::ProtoManager::clearInstance();
    // The index still asks for the full size, so half the data fails the size check, which comes
    // before the loaders are created.
    writeFile(DBProtoManager::kDataFile, data.substr(0, data.size() / 2));
    load();
    EXPECT_EQ(store().loadState(), config::ConfigLoadState::Failed);
    EXPECT_NE(store().failureReason().find("the data file is damaged"), std::string::npos);
    EXPECT_EQ(config::ProtoManager::Instance().protoCount(), 0);
}

}  // namespace

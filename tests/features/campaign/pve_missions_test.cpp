// The team-mission definitions: the packaged file as shipped, and the reading rules (numbers
// with blanks, bad numbers, repeated single elements, sorting, missing sections and files).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "features/campaign/pve_mission_config.h"

namespace campaigntest {
namespace {

using features::campaign::PveExplainInfoLoader;
using features::campaign::PveMissionConfigData;

// Gives each test fresh engine services and a captured log. A test first puts its source in place,
// either XML text registered under the definitions' path or a resource root, and asks for
// PveMissionConfigData::Instance() after that. The destructor resets the services so that
// registered text and roots don't reach the next test.
class PveMissions : public ::testing::Test {
protected:
    ~PveMissions() override { engine::resetAllServices(); }
    static void file(const std::string& text) {
        engine::Resources::registerText(features::campaign::kPveInfoDataPath, text);
    }
    // The destructor body runs before members are destroyed, so the capture still exists while the
    // services are being reset.
    engine::LogCapture log;
};

TEST_F(PveMissions, TheShippedFileListsItsMissionsInOrderWithTheirWaves) {
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    const auto& data = PveMissionConfigData::Instance();
    ASSERT_GE(data.getMaxMissionCount(), 3);
    // Looks up by mission number, so a gap in the numbering fails here: with missions 1, 2 and 4
    // the count is 3 and the lookup of 3 gives null.
    for (int32_t n = 1; n <= data.getMaxMissionCount(); ++n) {
        const auto* item = data.getMissionItemById(n);
        ASSERT_NE(item, nullptr) << n;
        EXPECT_EQ(item->npcList.size(), 3u) << "three waves, the last the boss";
        EXPECT_FALSE(item->BattleId.empty());
    }
    EXPECT_FALSE(data.getExplainData().Explain.empty());
    EXPECT_FALSE(data.getExplainData().Opentime.empty());
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "PveInfoData"));
}

TEST_F(PveMissions, ValuesAreReadAsWrittenAndMissionsSortedByNumber) {
    // The items stand in the order 3, 1, 2, so the index checks below pass only if loading sorts
    // them by Num.
    file(R"(<?xml version="1.0"?>
<PveInfoConfigs>
  <!-- a comment -->
  <MissionItem><Name>third</Name><Num>3</Num><Award>101</Award><Award>x</Award><Award> 7 </Award></MissionItem>
  <MissionItem><Name>old</Name><Name> first &amp; best </Name><Num>+1</Num><Level>-4</Level>
    <NpcId>12x</NpcId><Npc>5</Npc><Npc>6</Npc><BattleId>9</BattleId><BattleId>10</BattleId></MissionItem>
  <MissionItem><Name><![CDATA[<second>]]></Name><Num> 2 </Num></MissionItem>
  <Explain><Content>Rules
 two lines</Content></Explain>
</PveInfoConfigs>)");
    const auto& data = PveMissionConfigData::Instance();
    ASSERT_EQ(data.getMaxMissionCount(), 3);
    const auto& all = data.getAllMissionConfig();
    EXPECT_EQ(all[0].Num, 1);
    EXPECT_EQ(all[1].Num, 2);
    EXPECT_EQ(all[2].Num, 3);
    EXPECT_EQ(all[0].Name, " first &amp; best ") << "the last Name, blanks and references kept";
    EXPECT_EQ(all[0].Level, -4);
    // The text must be a number as a whole: "12x" gives 0, not 12.
    EXPECT_EQ(all[0].NpcId, 0) << "not a number";
    // Repeated Npc and BattleId elements add up to a list in written order, whereas a repeated
    // Name replaces the one before it.
    EXPECT_EQ(all[0].npcList, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(all[0].BattleId, (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(all[1].Name, "<second>");
    // A bad entry keeps its place as 0, so the 7 after "x" stays at index 2. The blanks around it
    // are ignored.
    EXPECT_EQ(all[2].awardList, (std::vector<int32_t>{101, 0, 7}));
    EXPECT_TRUE(all[1].awardList.empty());
    EXPECT_EQ(data.getMissionItemById(4), nullptr);
    EXPECT_EQ(data.getExplainData().Explain, "Rules\n two lines");
    EXPECT_EQ(data.getExplainData().Opentime, "") << "no OpenTime section";
}

TEST_F(PveMissions, AMissingFileOrRootLeavesEmptyDefinitionsWithADiagnostic) {
    engine::Resources::setRoot(std::filesystem::temp_directory_path() / "vermilion-no-content");
    const auto& data = PveMissionConfigData::Instance();
    EXPECT_EQ(data.getMaxMissionCount(), 0);
    EXPECT_TRUE(data.getAllMissionConfig().empty());
    EXPECT_EQ(data.getMissionItemById(1), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Load xmldefines/PveInfoDataerror."));

    // Parses the text directly, independent of the resource root set above. The MissionItem is
    // well formed, but under the wrong root it is not read.
    auto noRoot = PveExplainInfoLoader::parse("<Other><MissionItem><Num>1</Num></MissionItem></Other>");
    EXPECT_TRUE(noRoot.ItemList.empty());
    EXPECT_TRUE(noRoot.Explain.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no root element \"PveInfoConfigs\""));
}

TEST_F(PveMissions, ItemSortComparesByNumberAndMissingRecordsAsEqual) {
    features::campaign::PveMissionItem a, b;
    a.Num = 1;
    b.Num = 2;
    EXPECT_EQ(PveMissionConfigData::itemSort(&a, &b), -1);
    EXPECT_EQ(PveMissionConfigData::itemSort(&b, &a), 1);
    EXPECT_EQ(PveMissionConfigData::itemSort(&a, &a), 0);
    EXPECT_EQ(PveMissionConfigData::itemSort(nullptr, &a), 0);
}

}  // namespace
}  // namespace campaigntest

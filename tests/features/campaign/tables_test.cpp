// The stage, battle and stage-box tables over the shipped sample set, and the text conversions
// of the battle table (drop entries, node positions).
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "config/db_configs.pb.h"

namespace campaigntest {
namespace {

using features::campaign::BattleConfig;
using features::campaign::BattleConfigData;
using features::campaign::DropData;
using features::campaign::StageConfig;

// The name doubles as the test's name suffix, so it has to be unique and made of letters, digits
// or underscores. An empty drop means the entry must be refused.
struct DropCase {
    const char* name;
    const char* entry;
    std::optional<DropData> drop;
};

class DropEntries : public ::testing::TestWithParam<DropCase> {};

// Compares whole optionals, so a refused entry must give no drop at all and not a drop with zeros
// in it.
TEST_P(DropEntries, GiveADropOnlyForTwoPartsWithAnIdAboveZero) {
    engine::LogCapture capture;
    EXPECT_EQ(DropData::fromEntry(GetParam().entry), GetParam().drop);
}

// Empty parts are removed before counting: ",20805,,1," splits into five parts, two of which
// remain, so it reads like "20805,1". "5" and "1,2,3" fail on the count, while "0,1" and "tea,1"
// have two parts but no id above zero.
INSTANTIATE_TEST_SUITE_P(
    Table, DropEntries,
    ::testing::Values(DropCase{"IdAndType", "20805,1", DropData(20805, 1)},
                      DropCase{"EmptyPartsDropped", ",20805,,1,", DropData(20805, 1)},
                      DropCase{"IdZero", "0,1", std::nullopt},
                      DropCase{"OnePart", "5", std::nullopt},
                      DropCase{"ThreeParts", "1,2,3", std::nullopt},
                      DropCase{"Empty", "", std::nullopt},
                      DropCase{"NotANumber", "tea,1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike drop entries, empty parts keep their place here: ",4" is an empty x and a 4, not a lone
// 4, and as x is no number the whole position falls back to zero. A third part is ignored, so
// "1,2,9" gives (1, 2, 0).
TEST(NodePositions, SplitKeepingEmptyPartsWithZAtZero) {
    engine::LogCapture capture;
    struct {
        const char* text;
        engine::Vec3 pos;
    } cases[] = {{"", {0, 0, 0}},        {"7", {0, 0, 0}},         {"12.5,-3", {12.5f, -3, 0}},
                 {",4", {0, 0, 0}},      {"1,2,9", {1, 2, 0}},     {"x,y", {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::Vec3 p = BattleConfigData::parsePosition(c.text);
        EXPECT_EQ(p.x, c.pos.x);
        EXPECT_EQ(p.y, c.pos.y);
        EXPECT_EQ(p.z, 0);
    }
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "'x,y' is not two numbers"));
}

class SampleTables : public CampaignTest {};

// The types split the three rows into two of type 1 and one of type 2. An area without stages
// gives an empty list, while an unknown stage id gives null, so callers must check the latter
// before use.
TEST_F(SampleTables, StagesAreReadWholeInTableOrderAllInAreaZero) {
    auto stages = config::ProtoManager::Instance().getProto<StageConfig>();
    ASSERT_EQ(stages->rows().size(), 3u);
    EXPECT_EQ(stages->getAreaStageData(0).size(), 3u);
    EXPECT_TRUE(stages->getAreaStageData(1).empty());
    EXPECT_EQ(stages->getStagesByType(1).size(), 2u);
    ASSERT_EQ(stages->getStagesByType(2).size(), 1u);
    EXPECT_EQ(stages->getStagesByType(2)[0]->stageId, 11);
    auto second = stages->getStageConfigData(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->unlockLevel, 3);
    EXPECT_EQ(second->lockTip, "Clear Entering the Palace first");
    EXPECT_EQ(second->heDengColor, 2);
    EXPECT_EQ(stages->getStageConfigData(99), nullptr);
}

TEST_F(SampleTables, BattleRowsGatherEnemiesDropsAndTheNodePosition) {
    auto battles = config::ProtoManager::Instance().getProto<BattleConfig>();
    auto row = battles->getBattleConfigData(10102);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->stageId, 1);
    EXPECT_EQ(row->npcHeroIds, (std::vector<int32_t>{102, 103}));
    EXPECT_EQ(row->BossId, 1002003);
    EXPECT_EQ(row->pos.x, 200);
    // "40001,1" and "10002,1": item and type.
    ASSERT_EQ(row->drops.size(), 2u);
    EXPECT_EQ(row->drops[0].dropId, 40001);
    EXPECT_EQ(row->drops[0].dropType, 1);
    EXPECT_EQ(row->drops[1].dropId, 10002);
    // A repeated lookup must hand back the same row object, not a fresh copy of it.
    EXPECT_EQ(battles->getBattleConfigData(10102), row);
    // 1 is a stage id in this table, not a battle id, so it must find nothing.
    EXPECT_EQ(battles->getBattleConfigData(1), nullptr);
}

// Box 2 belongs to stage 1, so finding it under 2 shows that the key is the box's id and not its
// stage's.
TEST_F(SampleTables, StageBoxesAreKeptUnderTheirOwnId) {
    auto boxes = config::ProtoManager::Instance().getProto<features::campaign::StageBoxConfig>();
    auto box = boxes->GetStageBoxConfig(2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->stageid(), 1);
    EXPECT_EQ(boxes->GetStageBoxConfig(2), box);
    EXPECT_EQ(boxes->GetStageBoxConfig(7), nullptr);
}

}  // namespace
}  // namespace campaigntest

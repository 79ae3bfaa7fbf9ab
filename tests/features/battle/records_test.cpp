// The battle record and its end routing by battle type, and the caching rules of the battle
// tables.
#include <gtest/gtest.h>

#include "config/db_configs.pb.h"
#include "core/msg_id.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using features::battle::FightData;

struct StarCase {
    // Becomes the last part of the test's name, so each row needs its own, made of letters, digits
    // or underscores.
    const char* name;
    bool isWin;
    int32_t srcDie, decDie, stars;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, AWinCountsOwnDeathsALossCountsEnemyDeaths) {
    const StarCase& c = GetParam();
    EXPECT_EQ(FightData::starsFor(c.isWin, c.srcDie, c.decDie), c.stars);
}

// The rating looks at one side's deaths: none gives 3 stars, 1 to 3 give 2, and 4 or more give 1.
// The other count is set high in some rows, as in 0 own and 9 enemy deaths for 3 stars, to show
// that it is ignored. A count below zero rates like none.
INSTANTIATE_TEST_SUITE_P(
    Rule, Stars,
    ::testing::Values(StarCase{"WinNoDeaths", true, 0, 9, 3}, StarCase{"WinOneDeath", true, 1, 0, 2},
                      StarCase{"WinThreeDeaths", true, 3, 0, 2},
                      StarCase{"WinFourDeaths", true, 4, 0, 1},
                      StarCase{"LossNoEnemyDeaths", false, 6, 0, 3},
                      StarCase{"LossTwoEnemyDeaths", false, 6, 2, 2},
                      StarCase{"LossFiveEnemyDeaths", false, 0, 5, 1},
                      StarCase{"NegativeCount", true, -2, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The report tells the outcome from the src side, 1 for its win and 2 for its loss, so for role 9,
// the dec side, the answer is turned round: result 1 becomes 2. A result of 0, or a role on
// neither side, gives 0.
TEST(BattleRecord, IsWinFromThePlayersSide) {
    module_fight::PBFightEndReport report;
    report.set_src_id(7);
    report.set_dec_id(9);
    const struct {
        int32_t result, role, expected;
    } cases[] = {{1, 7, 1}, {2, 7, 2}, {1, 9, 2}, {2, 9, 1}, {0, 7, 0}, {1, 5, 0}};
    for (const auto& c : cases) {
        report.set_fight_result(c.result);
        EXPECT_EQ(FightData::IsWin(report, c.role), c.expected)
            << "result " << c.result << " role " << c.role;
    }
}

class BattleRecordTest : public ViewTest {};

TEST_F(BattleRecordTest, SetAndClearKeepTheBattleType) {
    FightData& data = FightData::Instance();
    core::BundlePtr bundle = core::Bundle::create();
    data.SetFightData(bundle, 42, FightData::PalaceFight, true);
    EXPECT_TRUE(data.IsFighting);
    // The bundle has no "audioId" yet, so 101 is the fallback; the second SetFightData below finds
    // 7 in the same bundle.
    EXPECT_EQ(data.mAudioId, 101);
    EXPECT_EQ(data.battleId, 42);
    EXPECT_TRUE(data.isBattleReplay);
    bundle->setValue("audioId", 7);
    data.SetFightData(bundle, 1, FightData::Normal, false);
    EXPECT_EQ(data.mAudioId, 7);
    data.fightType = FightData::PalaceFight;
    data.ClearCurrentData();
    EXPECT_FALSE(data.IsFighting);
    EXPECT_EQ(data.fightData, nullptr);
    EXPECT_EQ(data.battleId, -1);
    EXPECT_EQ(data.Star, -1);
    EXPECT_EQ(data.fightType, FightData::PalaceFight);
    EXPECT_TRUE(FightData::isAutoType(FightData::Arena));
    EXPECT_TRUE(FightData::isNonAutoType(FightData::TowerStage));
    // The two groups don't cover all types: GSAFight is in neither, so a false from one check
    // doesn't mean a true from the other.
    EXPECT_FALSE(FightData::isAutoType(FightData::GSAFight));
    EXPECT_FALSE(FightData::isNonAutoType(FightData::GSAFight));
}

TEST_F(BattleRecordTest, TheEndIsRoutedByBattleType) {
    FightData& data = FightData::Instance();
    std::vector<std::string> routed;
    data.setEndRoute(FightData::Arena, [&](const FightData::EndContext& c) {
        routed.push_back("arena win=" + std::to_string(c.isWin) + " star=" +
                         std::to_string(c.star) + " deaths=" + std::to_string(c.srcDie) + "/" +
                         std::to_string(c.decDie) + " report=" + std::to_string(c.report != nullptr));
    });
    BusLog bus({core::MsgID::FIGHT_END});
    module_fight::PBFightEndReportList list;

    data.SetFightData(core::Bundle::create(), 5, FightData::Arena, true);
    data.FightEnd(true, &list, 2, 6);
    EXPECT_FALSE(data.IsFighting);
    EXPECT_EQ(data.Star, 2);
    EXPECT_EQ(routed, std::vector<std::string>{"arena win=1 star=2 deaths=2/6 report=1"});
    // A route takes the place of the FIGHT_END message, which would have arrived by now: the cases
    // below get theirs without a bus update.
    EXPECT_TRUE(bus.ids.empty());

    // A server report, a type without a route and one outside the table end without a result
    // screen; only the type without a route warns.
    for (int32_t type : {int32_t(FightData::ServerFight), int32_t(FightData::Friend), 99, -3}) {
        data.SetFightData(core::Bundle::create(), 5, type, false);
        data.FightEnd(false, nullptr, 0, 0);
    }
    // One message for each of the four types; 99 and -3 must be caught before they are used to
    // look up a route.
    EXPECT_EQ(bus.ids.size(), 4u);
    EXPECT_EQ(log.count("no end route for battle type"), 1);
    EXPECT_EQ(routed.size(), 1u);
}

TEST_F(BattleRecordTest, TheFirstBattleLeadsToRoleCreation) {
    features::battle::installBattlePresentation();
    BusLog bus({core::MsgID::FIGHT_END});
    FightData& data = FightData::Instance();
    data.SetFightData(core::Bundle::create(), 9999, FightData::FirstBattle, false);
    data.FightEnd(true, nullptr, 0, 0);
    EXPECT_TRUE(bus.ids.empty());  // queued: delivered by the bus's next update
    core::MsgManager::Instance().Update(0.01);
    ASSERT_EQ(bus.ids.size(), 1u);
    ASSERT_NE(bus.bundles[0], nullptr);
    EXPECT_EQ(bus.bundles[0]->getValue<int>("jump"),
              static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    // FightEnd was told true, yet the bundle reads false, so a receiver can't take the result of
    // this battle from the message.
    EXPECT_FALSE(bus.bundles[0]->getValue<bool>("win"));
    EXPECT_FALSE(bus.bundles[0]->contains("ani"));
}

TEST_F(BattleRecordTest, TableCachingRules) {
    // The reference is taken once and kept across the reload below, so the same caches answer
    // before and after it.
    features::battle::BattleViewTables& tables = features::battle::BattleView::Instance().tables;
    EXPECT_EQ(tables.getSkillSprite(kBulletSkill), "textures/skill_name/sprite_10001");
    EXPECT_EQ(tables.getSkillSprite(4242), "");
    EXPECT_NE(tables.getActionScript(1000002).find("attack"), std::string::npos);
    log.clear();
    // Ids -1 and 0 give an empty script without a word in the log, whereas an unknown positive id
    // such as 77 is logged.
    EXPECT_EQ(tables.getActionScript(-1), "");
    EXPECT_EQ(tables.getActionScript(0), "");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(tables.getActionScript(77), "");
    EXPECT_TRUE(log.contains("no action 77"));
    ASSERT_NE(tables.getBuff(501), nullptr);
    EXPECT_EQ(tables.getBuff(501)->buffname(), "poison");
    ASSERT_NE(tables.getBattleSceneData(11), nullptr);
    EXPECT_EQ(tables.getBattleSceneData(11)->background, "bg_palace");
    // This miss and the ones for 4242 and 8 are part of the test: they give each table the chance
    // to remember a miss before the row exists.
    EXPECT_EQ(tables.getBattleSceneData(12), nullptr);
    ASSERT_NE(tables.getFightSkipConfig(3), nullptr);
    EXPECT_EQ(tables.getFightSkipConfig(3)->isauto(), 1);
    EXPECT_EQ(tables.getFightSkipConfig(8), nullptr);

    // A new table load: skills, scenes and actions that were missing are found, while the
    // skip rules remember their miss.
    config::ConfigPackageBuilder builder;
    // The new package gets only skill 4242, skip rule 8 and scene 12. Scene 11 and buff 501 aren't
    // in it, so finding them afterwards shows that they were cached.
    db_configs::skill_config skill;
    skill.set_skillid(4242);
    skill.set_skillsprite("late");
    ASSERT_TRUE(builder.add(config::ConfigFile::skill_config, skill));
    db_configs::fight_skip_config skip;
    skip.set_fighttype(8);
    ASSERT_TRUE(builder.add(config::ConfigFile::fight_skip_config, skip));
    db_configs::battle_scene_config scene;
    scene.set_battlemapid(12);
    scene.set_background("bg_garden");
    ASSERT_TRUE(builder.add(config::ConfigFile::battle_scene_config, scene));
    config::DBProtoManager::clearInstance();
    writePackage(builder.build());
    load();
    EXPECT_EQ(tables.getSkillSprite(4242), "textures/skill_name/late");
    ASSERT_NE(tables.getBattleSceneData(12), nullptr);
    // The row now exists with this type, but the lookup made before the reload fixed the answer to
    // null.
    EXPECT_EQ(tables.getFightSkipConfig(8), nullptr);
    // What was found stays.
    EXPECT_EQ(tables.getBattleSceneData(11)->background, "bg_palace");
    EXPECT_EQ(tables.getBuff(501)->buffname(), "poison");
}

}  // namespace
}  // namespace viewtest

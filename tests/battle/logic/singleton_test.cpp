// The process-wide engine and skill store, built from the installed environment, and the
// development report converter.
#include <gtest/gtest.h>

#include "battle/logic/data_report.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/fight_md5.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "engine/services.h"
#include "test_kit.h"

namespace {

using battle::Ret;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
namespace pb = module_fight;

// Runs a battle on the process-wide engine instead of one handed to the provider, and checks the
// report converter on its sample and on malformed input. The fixture's tests install their own
// skill lines, role and prefix, which the shared engine picks up when it is built. TearDown drops
// the shared services and puts the default sources back, so that later tests do not inherit them.
class ProcessEngine : public testing::Test {
protected:
    void TearDown() override {
        engine::resetAllServices();
        battle::CSkillMgr::setFightConfigSource(nullptr);
        battle::setBattleEnvironment({nullptr, std::string(battle::builtInVerifyPrefix())});
    }
};

// The lines and the environment are installed before the provider is made, because a provider
// given no manager works on the shared engine.
TEST_F(ProcessEngine, UsesTheInstalledLinesRoleAndPrefix) {
    battle::CSkillMgr::setFightConfigSource([] { return kit::canonicalLines(); });
    battle::setBattleEnvironment({[] { return 4242; }, "xyz"});
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000).atk(1000).skills(kit::ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2).life(10)}.withOwner(31))
            .wave(0, 0)
            .verify(1, 5, 6, 1)
            .build();
    battle::FightReportProvider provider(report, std::nullopt);
    pb::PBFightEndReportList list;
    EXPECT_EQ(battle::FightReportReader::read(provider, list), module_define::E_FIGHT_WIN);
    pb::PBFightVerify v;
    battle::CFightManager::Instance().GetFightVerifyPB(v);
    // The key string starts with the installed prefix and role, xyz and 4242. The 5 and 6 come
    // from verify(1, 5, 6, 1) and 31 is the owner of the target formation; the key is the
    // upper-case MD5 of the whole string.
    EXPECT_EQ(v.key_string(), "xyz;4242;5;31:;true;1;6");
    EXPECT_EQ(v.key(), battle::md5UpperHex("xyz;4242;5;31:;true;1;6"));
    EXPECT_EQ(battle::builtInVerifyPrefix().size(), 3u);
}

TEST(DataReport, ConvertsTheSampleAndActionIds) {
    EXPECT_EQ(battle::DataReport::getActionId(0), module_report::None);
    EXPECT_EQ(battle::DataReport::getActionId(10), module_report::None);
    EXPECT_EQ(battle::DataReport::getActionId(5), module_report::Death);
    battle::DataReport report;
    auto fight = report.GetPBFightByReportId(99);
    ASSERT_TRUE(fight);
    EXPECT_EQ(fight->mapid(), 11);
    EXPECT_EQ(fight->result(), 1);
    ASSERT_EQ(fight->square_size(), 2);
    EXPECT_EQ(fight->square(0).type(), 1);
    EXPECT_EQ(fight->square(0).isplayer(), 1);
    EXPECT_EQ(fight->square(1).type(), -1);
    EXPECT_EQ(fight->square(1).hero(0).hero_square(), -1);
    EXPECT_EQ(fight->square(1).hero(0).army_max(), 800);
    ASSERT_EQ(fight->command().cmdunit_size(), 3);
    EXPECT_EQ(fight->command().cmdunit(0).actionid(), module_report::Attack);
    EXPECT_EQ(fight->command().cmdunit(0).params_size(), 1);
    EXPECT_EQ(fight->command().cmdunit(2).actionid(), module_report::Damage);
    EXPECT_TRUE(fight->IsInitialized());
    EXPECT_EQ(battle::DataReport::JsonToPB(nullptr), nullptr);
    // Null comes back even for a filled message, so a report cannot make the round trip through
    // JSON.
    EXPECT_EQ(battle::DataReport::PBToJson(fight.get()), nullptr);
    // The bare 5 is not an array and yields no unit. In the other entry no element is 0, so round
    // id 0 is the fallback for the text "x", and of the three parameters the text "y" is left out.
    const nlohmann::json odd = {{"command", {{1, "x", 3, 4, 77, {1, "y", 2}}, 5}}};
    auto converted = battle::DataReport::JsonToPB(&odd);
    ASSERT_EQ(converted->command().cmdunit_size(), 1);
    EXPECT_EQ(converted->command().cmdunit(0).roundid(), 0);
    EXPECT_EQ(converted->command().cmdunit(0).actionid(), module_report::None);
    EXPECT_EQ(converted->command().cmdunit(0).params_size(), 2);
}

}  // namespace

// What the battle presentation's screens read of the campaign once the executable's install has
// run: the introduction's row from the battle table, the story trigger of a won battle that
// runs the screen's close exactly once, and the activity battles' enter-again request.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/battle/battle_intro.h"
#include "features/battle/result_screens.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/campaign_battle_services.h"
#include "features/guide/story_manager.h"
#include "protocol/module_active_battle.pb.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

class BattleServicesTest : public CampaignTest {
protected:
    BattleServicesTest() { features::campaign::installCampaignBattleServices(); }
};

TEST_F(BattleServicesTest, TheIntroductionReadsTheBattleTable) {
    auto table = config::ProtoManager::Instance().getProto<features::campaign::BattleConfig>();
    ASSERT_TRUE(table);
    auto record = table->getBattleConfigData(10101);
    ASSERT_TRUE(record);
    std::optional<features::battle::IntroBattleRow> row =
        features::battle::introServices().battleRow(10101);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->battleName.empty());
    EXPECT_EQ(row->battleName, record->battleName);
    EXPECT_EQ(row->talk, record->talk);
    EXPECT_EQ(row->imageResId, record->imageResId);
    EXPECT_EQ(row->npcHeroIds, record->npcHeroIds);
    EXPECT_FALSE(row->backGround.empty()) << "the sample battle has its own background";
    EXPECT_EQ(row->backGround, record->backGround);
    ASSERT_EQ(row->drops.size(), record->drops.size());
    for (std::size_t i = 0; i < row->drops.size(); ++i) {
        EXPECT_EQ(row->drops[i].first, record->drops[i].dropType);
        EXPECT_EQ(row->drops[i].second, record->drops[i].dropId);
    }
    EXPECT_FALSE(features::battle::introServices().battleRow(999999)) << "a battle the table lacks";
}

// However the story goes, the screen's close runs once: at once without a story, after the
// story when one starts, and at once (by the story manager) when another trigger is pending.
TEST_F(BattleServicesTest, AWonBattlesStoryRunsTheCloseOnce) {
    enum class Story { None, Starts, OtherPending };
    struct Case {
        const char* name;
        Story story;
        int closesAtOnce;
    };
    for (const Case& c : {Case{"no story", Story::None, 1}, Case{"a story", Story::Starts, 0},
                          Case{"another trigger pending", Story::OtherPending, 1}}) {
        SCOPED_TRACE(c.name);
        features::guide::StoryManager::clearInstance();
        features::guide::StoryManager& stories = features::guide::StoryManager::Instance();
        std::vector<features::guide::StoryTrigger> asked;
        stories.storyStarter = [&](const features::guide::StoryTrigger& t) {
            asked.push_back(t);
            return c.story != Story::None;
        };
        int otherEnded = 0;
        if (c.story == Story::OtherPending) {
            stories.TryToTrigger(
                {features::guide::eStoryTrigger::ENTER_STAGE, 1, [&] { ++otherEnded; }});
            asked.clear();
        }
        int closes = 0;
        features::battle::resultServices().storyPassBattle(10101, [&closes] { ++closes; });
        EXPECT_EQ(closes, c.closesAtOnce);
        if (c.story != Story::OtherPending) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].triggerType, features::guide::eStoryTrigger::PASS_BATTLE);
            EXPECT_EQ(asked[0].triggerValue, 10101);
        }
        stories.EndStory();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(otherEnded, c.story == Story::OtherPending ? 1 : 0);
    }
}

// The result screens' guide triggers go out as the guide's trigger message, numbered; the
// battle's data rides along; a name the guide does not know sends nothing.
TEST_F(BattleServicesTest, ResultTriggersReachTheGuideByNumber) {
    std::vector<std::pair<int, int>> sent;  // (trigger, battleId or -1)
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&sent](int32_t, const core::BundlePtr& b) {
            sent.emplace_back(b->getValue<int>("trigger"),
                              b->contains("battleId") ? b->getValue<int>("battleId") : -1);
        });
    core::BundlePtr data = core::Bundle::create();
    data->setValue("battleId", 10101);
    features::battle::ResultServices& results = features::battle::resultServices();
    results.sendTrigger("COMPLETE_BATTLE", data);
    for (const char* name : {"EQUIP_ENABLE", "JEWEL_ENABLE", "XINGWU_ENABLE",
                             "equip_evolution_avaliable", "hero_soul_drop"})
        results.sendTrigger(name, nullptr);
    results.sendTrigger("NO_SUCH_TRIGGER", nullptr);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{
                        {2, 10101}, {36, -1}, {35, -1}, {37, -1}, {40, -1}, {46, -1}}));
    EXPECT_TRUE(log.contains("guide trigger 'NO_SUCH_TRIGGER' is not known"));
}

TEST_F(BattleServicesTest, EnterAgainOnAnActivityBattleSendsTheActivityRequest) {
    testserver::TestServer server;
    server.awaitConnection();
    connect(server.port());
    features::battle::resultServices().activeEnterBattle(31002);
    ASSERT_TRUE(frameUntil([&server] { return server.frameCount() >= 1; }));
    ASSERT_EQ(static_cast<int>(server.frames().back().id),
              static_cast<int>(module_active_battle::ID_C2S_ACTIVEBATTLE_ENTER_REQ));
    EXPECT_EQ(server.frames().back().as<module_active_battle::PBMsgActiveBattleEnterReq>()
                  ->active_battle_id(),
              31002);
}

}  // namespace
}  // namespace campaigntest

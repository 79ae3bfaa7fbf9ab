// The cross-server arena's road against the test server's arena world on a driven clock: the
// entry opens the sign-up screen, signing up brings the score screen with its opponents, a
// score fight is replayed and its result shown, bought fights add to the fights left; when the
// score phase ends the stage timer asks again, a stage card opens the last 32 with the
// player's group first, and the player's match popup confirms the formation once.
#include <gtest/gtest.h>

#include "config/module_unlock_config.h"
#include "core/time_util.h"
#include "features/items/item_navigation.h"
#include "features/pvp/gsa/gsa_brackets.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/pvp/gsa/gsa_screens.h"
#include "features/pvp/hub/pvp_entries.h"
#include "protocol/pb_gsa.pb.h"
#include "pvp_fixture.h"
#include "pvp_test_kit.h"
#include "testing/clock/fake_clock.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/gsa_world.h"
#include "testing/server/world/player_state.h"

namespace pvptest {
namespace {

namespace pg = pb_gsa;

const std::string kSignUp = "UIRoot/ContentCanvas/GSASignUpPanel(Clone)/";
const std::string kScore = "UIRoot/ContentCanvas/GSAScorePanel(Clone)/";
const std::string kTop32 = "UIRoot/ContentCanvas/GSATop32Panel(Clone)/";

class GsaRoad : public PvpTest {
protected:
    void start() {
        buildUi();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/PvpPanel");
        stubScreen("panels/GainPropPopup");
        stubScreen("panels/BuZhenPopup");
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        app::PlayerData::Instance().level = 60;
        gameWorld = testserver::GameWorld::create(server);
        core::TimeUtil::init(static_cast<std::int64_t>(gameWorld->settings().serverTimeMs));
        testserver::PlayerState account = testserver::sampleAccount("road", "Road Walker", kRoleId);
        account.level = app::PlayerData::Instance().level;
        gameWorld->addAccount(account);
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::GsaWorld>(*gameWorld);
        arena = module.get();
        gameWorld->addModule(std::move(module));
        features::pvp::installPvp();
        playReplays();
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
        frames(5);
    }
    int requestsOf(protocol::MessageId id) const {
        server.waitIdle();
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    static const std::string& scene() { return ui::PanelManager::Instance().GetCurrentScenePath(); }
    // Moves the world's clock and the client's together.
    void pass(std::int32_t seconds) {
        arena->passSeconds(seconds);
        clock.advanceMs(static_cast<std::int64_t>(seconds) * 1000);
        frames(5);
    }

    testkit::FakeClock clock;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::GsaWorld* arena = nullptr;
};

TEST_F(GsaRoad, SignUpScoreFightBoughtFightsThenTheLast32AndTheMatchPopup) {
    start();
    features::items::ItemEntries::run(features::items::entry::SingleArena, core::Bundle::create());
    ASSERT_TRUE(runScript("waitfor " + kSignUp + "Bottom/BtnSignUp 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(kSignUp + "Bottom/Members"), "Signed up: 60");

    // Signing up (free here) brings the score screen with four opponents.
    ASSERT_TRUE(runScript("tap " + kSignUp + "Bottom/BtnSignUp\nwaitfor " + kScore + "List/Row3 5\nwaitidle UIRoot\n"));
    EXPECT_TRUE(arena->signedUp("road"));
    EXPECT_EQ(labelText(kScore + "Info/LeftTimes"), "Fights left: 5");

    // A score fight: one request for a double tap, the replay, the result with the points.
    auto* score = dynamic_cast<features::pvp::GSAScorePanel*>(
        ui::PanelManager::Instance().CheckPanelBase(scene()));
    ASSERT_NE(score, nullptr);
    score->OnClickFight(score->rowRole(0));
    // The back key while the fight's answer is awaited is taken and leaves nothing: the fight
    // plays on the score screen and its result follows.
    EXPECT_TRUE(score->onBackKey());
    ASSERT_TRUE(runScript("tap " + kScore + "List/Row0/BtnFight\n"
                          "waitfor " + kPopups + "GSAResultPopup(Clone)/Offset/Score/Label 10\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(pg::ID_C2S_FIGHT_OPPO_REQ), 1);
    EXPECT_EQ(replays.size(), 1u);
    EXPECT_EQ(labelText(kPopups + "GSAResultPopup(Clone)/Offset/Score/Label"), "Points +30");
    ASSERT_TRUE(runScript("tap " + kPopups + "GSAResultPopup(Clone)/Mask\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(kScore + "Info/LeftTimes"), "Fights left: 4");
    EXPECT_EQ(labelText(kScore + "Info/Points"), "Points: 30");

    // Two more fights bought.
    ASSERT_TRUE(runScript("tap " + kScore + "Bottom/BtnAdd\nwaitfor " + kPopups + "GSABuyTokenPopup(Clone)/BtnBuy 5\n"));
    ASSERT_NE(find(kPopups + "GSABuyTokenPopup(Clone)/SelectRoot"), nullptr);
    auto* buy = dynamic_cast<features::pvp::GSABuyTokenPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kGsaBuyTokenPopup));
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->selector(), nullptr);
    buy->selector()->setCurNum(2);
    EXPECT_EQ(labelText(kPopups + "GSABuyTokenPopup(Clone)/Cost"), "40 gold");
    ASSERT_TRUE(runScript("tap " + kPopups + "GSABuyTokenPopup(Clone)/BtnBuy\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(kScore + "Info/LeftTimes"), "Fights left: 6");

    // The score phase ends: the stage timer asks again and the world is in the last 32.
    pass(600);
    ASSERT_TRUE(runScript("waitfor " + kSignUp + "Stages/Item1 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(arena->fightType(), pg::E_FIGHT_TYPE_32_TO_16);
    auto* signUp = dynamic_cast<features::pvp::GSASignUpPanel*>(
        ui::PanelManager::Instance().CheckPanelBase(scene()));
    ASSERT_NE(signUp, nullptr);
    ASSERT_EQ(signUp->stages().size(), 3u);
    EXPECT_EQ(signUp->stages()[1]->statusSprite(), "txt_jinru");
    signUp->stages()[1]->OnClickEnter();
    ASSERT_TRUE(runScript("waitfor " + kTop32 + "List/Row15 5\nwaitidle UIRoot\n"));
    auto* top32 = dynamic_cast<features::pvp::GSATop32Panel*>(
        ui::PanelManager::Instance().CheckPanelBase(scene()));
    ASSERT_NE(top32, nullptr);
    ASSERT_EQ(top32->rows().size(), 16u);
    EXPECT_EQ(top32->rows()[0]->groupIndex(), 5) << "the player's group (seed 5) first";
    EXPECT_TRUE(top32->rows()[0]->viewShown());
    EXPECT_FALSE(top32->rows()[1]->viewShown());

    // The own match while preparing: the popup, one confirmation.
    ASSERT_TRUE(runScript("tap " + kTop32 + "List/Row0/BtnView\nwaitfor " + kPopups + "GSAFightPopup(Clone)/BtnCommit 5\n"
                          "tap " + kPopups + "GSAFightPopup(Clone)/BtnCommit\nwaitidle UIRoot\n"));
    auto* fight = dynamic_cast<features::pvp::GSAFightPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kGsaFightPopup));
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->confirmed());
    EXPECT_TRUE(arena->confirmed("road"));
    EXPECT_EQ(requestsOf(pg::ID_C2S_CONFIRM_SQUARE_REQ), 1);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

}  // namespace
}  // namespace pvptest

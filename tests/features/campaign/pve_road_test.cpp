// The team-mission road, headless from an input script against the test server's team-mission
// world with its fixture members: the progress request opens the hub, a room is created, the
// captain marks ready and starts, each of the three waves is replayed from the server's report
// (the wave-passed popup counting down to the next wave between them), the boss wave opens the
// win popup, its countdown draws the way to the next mission and hands the room back, and the
// next mission starts.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "battle/logic/report_provider.h"
#include "engine/input_script.h"
#include "features/battle/fight_data.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "features/campaign/pve_screens.h"
#include "gui/label.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/team_mission_world.h"

namespace campaigntest {
namespace {

namespace bi = module_bitch;
constexpr int32_t kRoleId = 777001;
constexpr const char* kRoom = "UIRoot/PopupCanvas/PveMyTeamPopup(Clone)/Center/";

class PveRoad : public CampaignTest {
protected:
    void start(bool playerWins = true) {
        buildUi();
        for (const char* stub : {"panels/MainMenuPanel", "panels/PvpPanel", "panels/BattleLosePopup",
                                 "panels/PveBattleInfoPopup", "panels/PveExplainPopup",
                                 "panels/PveBuZhenPopup"})
            stubScreen(stub);
        app::PlayerData::Instance().roleId = kRoleId;
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Road Walker", kRoleId));
        gameWorld->bindNextConnection("road");
        testserver::TeamMissionWorldSettings settings;
        settings.playerWins = playerWins;
        auto module = std::make_unique<testserver::TeamMissionWorld>(*gameWorld, settings);
        missions = module.get();
        gameWorld->addModule(std::move(module));
        features::campaign::installPveHandlers();
        // The battle screen's part: each replay runs its report for a second, then ends.
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START, [this](int32_t, const core::BundlePtr& bundle) {
                replays.push_back(bundle);
                m_replayEnds = world.time().time() + 1.0;
                m_playing = bundle;
            });
        m_subs += world.subscribeFrameHook(engine::FramePhase::Update, "replay", [this] {
            if (!m_playing || world.time().time() < m_replayEnds) return;
            core::BundlePtr bundle = std::move(m_playing);
            auto provider = bundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report");
            module_fight::PBFightEndReportList list;
            int32_t own = 0, enemy = 0;
            if (provider) provider->RequestFightReport(list, own, enemy);
            const bool won = list.end_report_size() > 0 && list.end_report(0).fight_result() == 1;
            auto& data = features::battle::FightData::Instance();
            data.SetFightData(bundle, -1, bundle->getValue<int>("fightType"), true);
            data.FightEnd(won, &list, own, enemy);
        });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_END, [this](int32_t, const core::BundlePtr&) { ++fightEnds; });
        server.awaitConnection();
        connect(server.port());
        // Other features enter the event by asking for the own progress.
        features::campaign::pve_request::NowMyProgressReq();
    }
    bool run(const std::string& text) {
        return runScript(text, 6000, [this] { return log.text(); });
    }
    static std::string labelText(const std::string& path) {
        auto* go = find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label)";
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::TeamMissionWorld* missions = nullptr;
    std::vector<core::BundlePtr> replays;
    int fightEnds = 0;

private:
    core::BundlePtr m_playing;
    double m_replayEnds = 0;
};

TEST_F(PveRoad, CreateReadyFightThreeWavesTheBossTheWinPopupAndTheNextMission) {
    start();
    const std::string room = kRoom;
    ASSERT_TRUE(run(
        "waitfor UIRoot/ContentCanvas/PvePanel(Clone)/Buttons/BtnCreate 5\n"
        "tap UIRoot/ContentCanvas/PvePanel(Clone)/Buttons/BtnCreate\n"
        "waitfor " + room + "Places/Place0/Root/BtnReady 5\n"
        "tap " + room + "Places/Place0/Root/BtnReady\n"
        "waitidle UIRoot\n"
        "tap " + room + "BtnFight\n"
        "waitfor UIRoot/PopupCanvas/PvePassMissionPopup(Clone) 10\n"));
    // The wave-passed popup counts five seconds of game time down to the next wave, whose
    // replay starts once the server has answered its fight; the first popup is gone by then.
    ASSERT_TRUE(frameUntil([&] { return replays.size() == 2u; }, 400));
    ASSERT_TRUE(run("waitidle UIRoot\n"
                    "waitfor UIRoot/PopupCanvas/PvePassMissionPopup(Clone) 10\n"
                    "waitfor UIRoot/PopupCanvas/PveBattleWinPopup(Clone) 20\n"));
    // Three waves, one report each, the third the boss.
    EXPECT_EQ(missions->fights(),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}}));
    ASSERT_EQ(replays.size(), 3u);
    EXPECT_TRUE(replays[2]->getValue<bool>("bossFlag"));
    EXPECT_FALSE(replays[0]->getValue<bool>("bossFlag"));
    auto* win = dynamic_cast<features::campaign::PveBattleWinPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveBattleWinPopup));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->rowCount(), 3) << "one row per member, with its drop";
    EXPECT_EQ(fightEnds, 2) << "the two waves before the boss";

    // The countdown hands over to the map: the way to mission 2, then the room again.
    // The win popup counts five seconds of game time down before it closes and ends the battle.
    ASSERT_TRUE(frameUntil([&] { return fightEnds == 3; }, 400));
    ASSERT_TRUE(run("waitidle UIRoot\nwaitfor " + room + "BtnFight 10\nwaitidle UIRoot\n"));
    EXPECT_EQ(find("UIRoot/PopupCanvas/PveBattleWinPopup(Clone)"), nullptr);
    EXPECT_EQ(fightEnds, 3);
    auto& data = features::campaign::PvePlayerData::Instance();
    EXPECT_EQ(data.getRoomProgress(), 2);
    EXPECT_EQ(data.getMyProgress(), 1);
    EXPECT_EQ(data.getNowRoomStatus(), features::campaign::E_ROOM_STATUS_NULL);
    EXPECT_NE(find("UIRoot/ContentCanvas/PvePanel(Clone)/GatePage/BigmapLine10101To10102"),
              nullptr);
    EXPECT_EQ(labelText(room + "Mission").find("The inner courtyard") != std::string::npos, true)
        << labelText(room + "Mission");

    ASSERT_TRUE(run("tap " + room + "BtnFight\nwaitidle UIRoot\n"));
    EXPECT_EQ(missions->fights().back(), (std::pair<int32_t, int32_t>{2, 1}));
    EXPECT_TRUE(server.failures().empty());
    EXPECT_TRUE(gameWorld->refusals().empty());
}

}  // namespace
}  // namespace campaigntest

// The arena road against the test server's arena world: from the home screen to the PvP hub,
// its arena entry, the ladder of opponents, a fight against the best-ranked one (one tap, one
// cooldown check, one fight), the replay of the server's report, the result popup with the
// rank change and the award, and the arena refreshed with the new rank once the player is back.
#include <gtest/gtest.h>

#include "config/module_unlock_config.h"
#include "config/proto_manager.h"

#include "battle/logic/report_provider.h"
#include "features/activities/active_data.h"
#include "features/battle/fight_data.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/arena/arena_panel.h"
#include "features/pvp/arena/arena_report_popup.h"
#include "features/pvp/hub/pvp_panel.h"
#include "gui/panel.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "net/net_game_receive.h"
#include "net/reply_table.h"
#include "pvp_fixture.h"
#include "pvp_test_kit.h"
#include "testing/server/test_server.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "ui/widgets/button_base.h"

namespace pvptest {
namespace {

constexpr const char* kHub = "UIRoot/ContentCanvas/PvpPanel(Clone)/";
constexpr const char* kArena = "UIRoot/ContentCanvas/ArenaPanel(Clone)/";
constexpr const char* kArenaResult = "UIRoot/PopupCanvas/ArenaResultPopup(Clone)/";

class ArenaRoad : public PvpTest {
protected:
    void start(testserver::ArenaWorldSettings settings = {}) {
        buildUi();
        stubScreen("panels/MainMenuPanel");
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        app::PlayerData::Instance().level = 30;
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("road", "Road Walker", kRoleId));
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::ArenaWorld>(*gameWorld, settings);
        arena = module.get();
        gameWorld->addModule(std::move(module));
        features::pvp::installPvp();
        // The arena's activity opens by its unlock level, as in the client.
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        // The activity notices the activities feature reads at the home.
        net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& m) {
            m.Register<module_core::PBMsgActiveListNotify>(
                module_core::ID_S2C_ACTIVE_LIST_NOTIFY,
                [](protocol::MessageId, std::shared_ptr<module_core::PBMsgActiveListNotify> n) {
                    features::activities::ActiveData::Instance().updateList(*n);
                    core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_DATA_REFRESH);
                });
        });
        playReplays();
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
        frames(5);
    }

    // Whether the object's centre lies inside the clip of the nearest panel above it: a list's
    // row or line pushed out of its window cannot be seen or touched.
    static bool insideClip(const std::string& path) {
        engine::GameObject* go = find(path);
        if (!go) return false;
        for (engine::Transform* t = &go->transform(); t; t = t->parent()) {
            if (auto* panel = t->gameObject()->getComponent<gui::UIPanel>())
                return panel->isVisible(go->transform().position());
        }
        return false;
    }

    int requestsOf(protocol::MessageId id) const {
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::ArenaWorld* arena = nullptr;
};

TEST_F(ArenaRoad, HubArenaFightReplayResultAndTheNewRank) {
    start();
    // The home's arena button changes the scene panel to the hub.
    ui::PanelManager::Instance().ChangePanel("panels/PvpPanel");
    const std::string hub = kHub;
    const std::string arenaPath = kArena;
    const std::string row0 = arenaPath + "List/Rows/Row0/";
    ASSERT_TRUE(runScript("waitfor " + hub + "List/Grid/Item1 5\n"
                          "tap " + hub + "List/Grid/Item1\n"
                          "waitfor " + row0 + "PartOther/FightButtons/ButtonFight 5\n"
                          "waitidle UIRoot\n"));
    EXPECT_EQ(labelText(arenaPath + "Top/Rank"), "My rank: 50");
    EXPECT_EQ(labelText(arenaPath + "Top/Times"), "Challenges left: 5");
    EXPECT_EQ(labelText(row0 + "Rank"), "46");
    EXPECT_EQ(labelText(row0 + "Name"), "Maids of the gate");

    // A double tap: one cooldown check, one fight.
    ASSERT_TRUE(runScript("tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + std::string(kArenaResult) + "Center/BtnClose 10\n"));
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_CLEAR_CD_CONSUME_REQ), 1);
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_FIGHT_REQ), 1);
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0]->getValue<int>("fightType"), features::battle::FightData::Arena);
    EXPECT_EQ(replays[0]->getValue<int>("playRank"), 50);
    const std::string result = kArenaResult;
    EXPECT_EQ(labelText(result + "Center/RankChange/Before"), "50");
    EXPECT_EQ(labelText(result + "Center/RankChange/Now"), "46");
    EXPECT_NE(labelText(result + "Center/RoleInfo1/Name").find("Road Walker"), std::string::npos);
    auto* popup = dynamic_cast<features::pvp::ArenaResultPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kArenaResultPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->awardCount(), 1);

    // Closing ends the battle; the arena shows the refresh that came during the replay.
    // The new best rank is announced half a second after the return, on the arena's own count.
    ASSERT_TRUE(runScript("tap " + result + "Center/BtnClose\nwaitidle UIRoot\n"
                          "waitfor UIRoot/AlertCanvas/AlertCommon(Clone) 5\n"));
    EXPECT_EQ(fightEnds, 1);
    EXPECT_EQ(find(result + "Center/BtnClose"), nullptr);
    EXPECT_EQ(labelText(arenaPath + "Top/Rank"), "My rank: 46");
    EXPECT_NE(find("UIRoot/AlertCanvas/AlertCommon(Clone)"), nullptr)
        << "the new best rank is announced half a second after the return";
    EXPECT_EQ(labelText(arenaPath + "Top/Times"), "Challenges left: 4");
    EXPECT_EQ(labelText(row0 + "Rank"), "47") << "the best row is now the next team";
    EXPECT_EQ(arena->rankOf("road"), 46);
    EXPECT_EQ(app::PlayerData::Instance().mFightReportIds.size(), 1u);
    EXPECT_TRUE(server.failures().empty());
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// After a fight the log lists it; its replay plays the cached report with no request; once the
// cache lost it, a double tap fetches it once and replays it once, as a won fight without rank
// change or awards.
TEST_F(ArenaRoad, TheFightLogReplaysCachedAndFetchedReports) {
    start();
    features::pvp::ArenaRequest::EnterArena();
    const std::string arenaPath = kArena;
    const std::string row0 = arenaPath + "List/Rows/Row0/";
    const std::string result = kArenaResult;
    const std::string log = "UIRoot/PopupCanvas/ArenaReportPopup(Clone)/Center/Lines/Line0/";
    ASSERT_TRUE(runScript("waitfor " + row0 + "PartOther/FightButtons/ButtonFight 5\n"
                          "tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + result + "Center/BtnClose 10\n"
                          "tap " + result + "Center/BtnClose\n"
                          "waitfor UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonCancel 5\n"
                          "tap UIRoot/AlertCanvas/AlertCommon(Clone)/offset/ButtonCancel\nwaitidle UIRoot\n"
                          "tap " + arenaPath + "Bottom/ButtonReport\n"
                          "waitfor " + log + "ButtonReplay 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(log + "Result"), "Attack: won");
    EXPECT_EQ(labelText(log + "Desc"), "You defeated Maids of the gate and rose 4 places.");
    ASSERT_TRUE(runScript("tap " + log + "ButtonReplay\n"
                          "waitfor " + result + "Center/BtnClose 10\n"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_LOAD_FIGHT_REPORT), 0) << "the report was cached";
    ASSERT_EQ(replays.size(), 2u);
    EXPECT_TRUE(replays[1]->getValue<bool>("isReplay"));
    auto* popup = dynamic_cast<features::pvp::ArenaResultPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kArenaResultPopup));
    ASSERT_NE(popup, nullptr);
    engine::Transform* rank = popup->transform().find("Center/RankChange");
    ASSERT_NE(rank, nullptr);
    EXPECT_FALSE(rank->gameObject()->activeSelf()) << "a replay shows no rank change";
    EXPECT_EQ(popup->awardCount(), 0);
    ASSERT_TRUE(runScript("tap " + result + "Center/BtnClose\nwaitidle UIRoot\n"));

    app::PlayerData::Instance().mFightEndReports.clear();
    ASSERT_TRUE(runScript("tap " + log + "ButtonReplay\ntap " + log + "ButtonReplay\n"
                          "waitfor " + result + "Center/BtnClose 10\n"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_LOAD_FIGHT_REPORT), 1);
    EXPECT_EQ(replays.size(), 3u);
    ASSERT_TRUE(runScript("tap " + result + "Center/BtnClose\nwaitidle UIRoot\n"
                          "tap " + log + "ButtonReplay\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_LOAD_FIGHT_REPORT), 1) << "cached by the reply";
    EXPECT_EQ(replays.size(), 4u);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// A cooldown stands: its price is asked, the alert's OK pays it once and the fight goes on.
TEST_F(ArenaRoad, APaidCooldownClearingLeadsIntoTheFight) {
    testserver::ArenaWorldSettings settings;
    settings.cooldownSeconds = 300;
    start(settings);
    // A first fight starts the cooldown.
    features::pvp::ArenaRequest::EnterArena();
    const std::string arenaPath = kArena;
    const std::string row0 = arenaPath + "List/Rows/Row0/";
    const std::string result = kArenaResult;
    const std::string alert = "UIRoot/AlertCanvas/AlertCommon(Clone)/offset/";
    ASSERT_TRUE(runScript("waitfor " + row0 + "PartOther/FightButtons/ButtonFight 5\n"
                          "tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + result + "Center/BtnClose 10\n"
                          "tap " + result + "Center/BtnClose\n"
                          "waitfor " + alert + "ButtonCancel 5\ntap " + alert + "ButtonCancel\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_CLEAR_CD_REQ), 0) << "no cooldown before the first";
    const auto gold = gameWorld->account("road")->value(module_props::NUMERICAL_GOLD);
    ASSERT_TRUE(runScript("tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + alert + "ButtonOK 5\n"
                          "tap " + alert + "ButtonOK\n"
                          "tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + result + "Center/BtnClose 10\n"));
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_CLEAR_CD_REQ), 1);
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_FIGHT_REQ), 2);
    EXPECT_EQ(gameWorld->account("road")->value(module_props::NUMERICAL_GOLD), gold - 10)
        << "five minutes at two gold";
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// Without fights left the fight button asks the token price; buying refreshes the line and
// starts no fight.
TEST_F(ArenaRoad, NoFightsLeftLeadsToTheTokenPurchase) {
    testserver::ArenaWorldSettings settings;
    settings.tokens = 0;
    start(settings);
    features::pvp::ArenaRequest::EnterArena();
    const std::string arenaPath = kArena;
    const std::string row0 = arenaPath + "List/Rows/Row0/";
    const std::string alert = "UIRoot/AlertCanvas/AlertCommon(Clone)/offset/";
    ASSERT_TRUE(runScript("waitfor " + row0 + "PartOther/FightButtons/ButtonFight 5\n"
                          "tap " + row0 + "PartOther/FightButtons/ButtonFight\n"
                          "waitfor " + alert + "ButtonOK 5\n"
                          "tap " + alert + "ButtonOK\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_arena::ID_BUY_ARENA_TOKEN_INFO_REQ), 1);
    EXPECT_EQ(requestsOf(module_arena::ID_BUY_ARENA_TOKEN_REQ), 1);
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_FIGHT_REQ), 0);
    EXPECT_EQ(replays.size(), 0u);
    EXPECT_EQ(arena->tokensOf("road"), 5);
    EXPECT_EQ(labelText(arenaPath + "Top/Times"), "Challenges left: 5");
    EXPECT_TRUE(server.failures().empty());
}

// The ladder sample: ten teams above the player. The tenth lies below the list's window until
// the ladder is dragged; its fight is then the one the server fights, and the first row's
// fight button is the one the tutorial finds by its key.
TEST_F(ArenaRoad, TheLadderDraggedToItsTenthTeamFightsIt) {
    start();
    arena->addLadderSample("road");
    features::pvp::ArenaRequest::EnterArena();
    const std::string rows = std::string(kArena) + "List/Rows/";
    const std::string fight9 = rows + "Row9/PartOther/FightButtons/ButtonFight";
    ASSERT_TRUE(runScript("waitfortext " + rows + "Row9/Rank 49\nwait 10\n"));
    EXPECT_EQ(labelText(rows + "Row0/Rank"), "40");
    EXPECT_EQ(labelText(rows + "Row9/Name"), "Examiner 5");
    EXPECT_EQ(find(rows + "Row10"), nullptr) << "no own row without a lead heroine";
    EXPECT_EQ(ui::ButtonBase::GetBtn(features::pvp::ArenaPageArena::kFirstFightKey),
              find(rows + "Row0/PartOther/FightButtons/ButtonFight"));
    EXPECT_TRUE(insideClip(rows + "Row0/PartOther/FightButtons/ButtonFight"));
    EXPECT_FALSE(insideClip(fight9)) << "below the list's window before the drag";

    // A drag that starts on a row's fight button moves the ladder, springs back to its end
    // and fights nobody.
    ASSERT_TRUE(runScript("drag " + rows + "Row3/PartOther/FightButtons/ButtonFight 0 1200 0.5\nwait 60\n"));
    EXPECT_TRUE(insideClip(fight9));
    EXPECT_FALSE(insideClip(rows + "Row0/Rank")) << "the top went out of the window";
    EXPECT_EQ(requestsOf(module_arena::ID_ARENA_CLEAR_CD_CONSUME_REQ), 0);

    ASSERT_TRUE(runScript("tap " + fight9 + "\n"
                          "waitfor " + std::string(kArenaResult) + "Center/BtnClose 10\n"));
    const auto fights = arena->fights("road");
    ASSERT_EQ(fights.size(), testserver::ArenaWorld::kSampleFights + 1u);
    EXPECT_EQ(fights.back().opponentNpc, 3005);
    EXPECT_EQ(fights.back().opponentRank, 49);
    EXPECT_EQ(arena->rankOf("road"), 49);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// The fight log of the sample: ten lines in a frame titled by the log's text; the tenth lies
// below the window until the list is dragged (here from a line's replay button, which replays
// nothing), and its replay fetches the report by id, which the server has.
TEST_F(ArenaRoad, TheFightLogDraggedToItsTenthLineReplaysItsFetchedReport) {
    start();
    arena->addLadderSample("road");
    features::pvp::ArenaRequest::EnterArena();
    const std::string popup = "UIRoot/PopupCanvas/ArenaReportPopup(Clone)/";
    const std::string lines = popup + "Center/Lines/";
    ASSERT_TRUE(runScript("waitfortext " + std::string(kArena) + "List/Rows/Row9/Rank 49\n"
                          "tap " + std::string(kArena) + "Bottom/ButtonReport\n"
                          "waitfor " + lines + "Line9/ButtonReplay 5\nwait 40\n"));
    auto* log = dynamic_cast<features::pvp::ArenaReportPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kArenaReportPopup));
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->lines().size(), 10u);
    EXPECT_EQ(find(lines + "Line10"), nullptr);
    EXPECT_EQ(labelText(popup + "Center/ScrollFrame(Clone)/Top/Title"), core::LanguageUtil::Get("Arena_Fright"));
    EXPECT_NE(labelText(lines + "Line0/Time"), labelText(lines + "Line9/Time")) << "days apart";
    EXPECT_TRUE(insideClip(lines + "Line0/ButtonReplay"));
    EXPECT_FALSE(insideClip(lines + "Line9/ButtonReplay")) << "below the frame before the drag";

    ASSERT_TRUE(runScript("drag " + lines + "Line2/ButtonReplay 0 1000 0.5\nwait 60\n"));
    EXPECT_TRUE(insideClip(lines + "Line9/ButtonReplay"));
    EXPECT_FALSE(insideClip(lines + "Line0/ButtonReplay"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_LOAD_FIGHT_REPORT), 0) << "a drag replays nothing";
    EXPECT_TRUE(replays.empty());

    const std::int64_t tenth = log->lines()[9]->ReportId();
    ASSERT_TRUE(runScript("tap " + lines + "Line9/ButtonReplay\nwait 20\n"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_LOAD_FIGHT_REPORT), 1);
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_TRUE(replays[0]->getValue<bool>("isReplay"));
    EXPECT_EQ(tenth, arena->fights("road").front().reportId) << "the oldest fight";
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// The log's frame closes it by its own close button, as the tap areas above and below do.
TEST_F(ArenaRoad, TheFightLogsFrameClosesIt) {
    start();
    features::pvp::ArenaRequest::EnterArena();
    const std::string popup = "UIRoot/PopupCanvas/ArenaReportPopup(Clone)/";
    ASSERT_TRUE(runScript("waitfor " + std::string(kArena) + "Bottom/ButtonReport 5\nwait 10\n"
                          "tap " + std::string(kArena) + "Bottom/ButtonReport\n"
                          "waitfor " + popup + "Center/ScrollFrame(Clone)/Top/ButtonClose 5\nwait 10\n"
                          "tap " + popup + "Center/ScrollFrame(Clone)/Top/ButtonClose\nwait 10\n"));
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::pvp::kArenaReportPopup),
              nullptr);
}

}  // namespace
}  // namespace pvptest

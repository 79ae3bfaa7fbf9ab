// The palace road, headless from an input script against the test server's palace world: the
// home's palace entry opens the own palaces, the first palace gets its heroine through the
// harem assignment, the search shows the rival's palaces, a producing palace opens the target
// popup, the rob is replayed from the server's report and ends on the victory popup, and the
// rival, logged in on a second connection, finds the rob in her operation log.
#include <gtest/gtest.h>

#include <atomic>

#include "app/hero_data/hero_series_config.h"
#include "battle/logic/report_provider.h"
#include "core/msg_id.h"
#include "features/battle/fight_data.h"
#include "features/home/jump_to_module.h"
#include "features/home/module_entries_install.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/social/social_install.h"
#include "features/palace/palace_handlers.h"
#include "features/palace/palace_player_popup.h"
#include "features/palace/palace_shiqin_popup.h"
#include "features/palace/palace_target_popups.h"
#include "features/palace/register_palace.h"
#include "features/items/pack_popup.h"
#include "features/pvp/arena/arena_fight.h"
#include "palace_fixture.h"
#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/world_client.h"
#include "ui/widgets/register_controls.h"

namespace palacetest {
namespace {

constexpr int32_t kRoleId = 777001;
constexpr int32_t kStartItem = 40002;

class PalaceRoad : public PalaceTest {
protected:
    void start() {
        buildUi();
        registerPalaceComponents();
        // The target screens carry the titles' widget.
        features::social::registerSocialComponents();
        for (const char* stub : {"panels/GainPropPopup", "panels/BattleLosePopup"})
            stubScreen(stub);
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().roleName = "Road Walker";
        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState walker = testserver::sampleAccount("road", "Road Walker", kRoleId);
        walker.level = 30;
        // The attending start item, also in the client's bag as the login would have put it.
        walker.addItem(kStartItem, 2);
        gameWorld->addAccount(walker);
        gameWorld->bindNextConnection("road");
        // The rival is an account of the world, so that she can log in on a second connection.
        testserver::PlayerState rival =
            testserver::sampleAccount(testserver::kPalaceRival, "Consort Li", testserver::kPalaceRivalRoleId);
        rival.level = 40;
        gameWorld->addAccount(rival);
        testserver::PalaceWorldSettings settings;
        settings.rival = testserver::kPalaceRival;
        settings.now = [this] { return worldNow.load(); };
        auto module = std::make_unique<testserver::PalaceWorld>(*gameWorld, settings);
        palaces = module.get();
        gameWorld->addModule(std::move(module));
        installPalace();
        features::home::installModuleEntries();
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
    }
    bool run(const std::string& text) {
        return runScript(text, 3000, [this] { return log.text(); });
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::PalaceWorld* palaces = nullptr;
    std::atomic<int64_t> worldNow{kNow};
    std::vector<core::BundlePtr> replays;
    int fightEnds = 0;

private:
    core::BundlePtr m_playing;
    double m_replayEnds = 0;
};

TEST_F(PalaceRoad, AssignSearchRobReplayVictoryAndTheRivalsLog) {
    start();
    // The rival is online: her log notice arrives as the rob is answered.
    testserver::WorldClient rival{server.port()};
    ASSERT_TRUE(rival.login(testserver::kPalaceRival));
    // The home screen's palace buttons.
    features::home::JumpToModuleClass::onClickPalace(nullptr);
    const std::string main = kPalaceMain;
    ASSERT_TRUE(run("waitfor " + main + "Palaces/Place1 5\n"
                    "tap " + main + "Palaces/Place1\n"
                    "waitfor UIRoot/PopupCanvas/PalaceAddHaremPopup(Clone)/Cards/haremInfo_1 5\n"
                    "tap UIRoot/PopupCanvas/PalaceAddHaremPopup(Clone)/Cards/haremInfo_1\n"
                    "tap UIRoot/PopupCanvas/PalaceAddHaremPopup(Clone)/BtnConfirm\n"
                    "waitidle UIRoot\n"));
    C_PSHost& host = palaceModel().HostPlayer();
    ASSERT_NE(host.GetPalaceAccordingPalaceID(1), nullptr);
    EXPECT_EQ(host.GetPalaceAccordingPalaceID(1)->IdentityAndProduceInfo().m_ePalaceState, e_Opened)
        << "the heroine opened the palace for production";
    EXPECT_EQ(palaces->accountOf("road").palaces[0].hero, 1001);

    ASSERT_TRUE(run("tap " + main + "HostPalaceBottomRoot/_btnSearchTarget\n"
                    "waitfor " + main + "TargetPalaceBottomRoot/_btnSearchNextTarget 5\n"
                    "tap " + main + "Palaces/Place1\n"
                    "waitfor UIRoot/PopupCanvas/PalaceTargetPopup(Clone)/BtnRob 5\n"
                    "tap UIRoot/PopupCanvas/PalaceTargetPopup(Clone)/BtnRob\n"
                    "waitfor UIRoot/PopupCanvas/PalaceAttackRltPopup(Clone)/Drops/Drop0 10\n"));
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0]->getValue<int>("fightType"), features::battle::FightData::PalaceFight);
    EXPECT_FALSE(palaceModel().C_DelayRefresh) << "the battle's end released the holds";
    auto* result = dynamic_cast<PalaceAttackRltPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PalaceAttackRltPopup::kPath));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->dropCount(), 1) << "the xinji taken";
    // Both sides' portraits, the winner first, and the drop as an item card with its count.
    const std::string rlt = "UIRoot/PopupCanvas/PalaceAttackRltPopup(Clone)/";
    auto* winner =
        engine::GameObject::find(rlt + "RoleInfo1")->getComponent<features::pvp::ResultRoleInfo>();
    auto* loser =
        engine::GameObject::find(rlt + "RoleInfo2")->getComponent<features::pvp::ResultRoleInfo>();
    ASSERT_TRUE(winner && loser);
    EXPECT_EQ(winner->shownName(), "Road Walker");
    EXPECT_TRUE(winner->winer());
    EXPECT_EQ(loser->shownName(), "Consort Li");
    auto* card = engine::GameObject::find(rlt + "Drops/Drop0")
                     ->getComponent<features::items::PackItemBase>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ItemId(), module_props::NUMERICAL_XINJI_EXP);
    EXPECT_EQ(card->ItemNum(), 20);
    EXPECT_FALSE(result->_DropItem->activeSelf()) << "the template hides";
    EXPECT_EQ(palaceModel().TargetPlayer().PlayerInfo().m_iPlunderedGain, 20);
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PalaceAttackRltPopup(Clone)/Background\nwaitidle UIRoot\n"));
    EXPECT_EQ(fightEnds, 1);

    // The rival's side: the notice, and the entry in the log she asks for.
    auto notice = rival.waitFor(module_palace::ID_S2C_BE_OPERA_NOTIFY);
    ASSERT_TRUE(notice);
    auto entry = notice->as<module_palace::PBMsgBeOperaNotify>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->opera_log().role_display().role_name(), "Road Walker");
    EXPECT_TRUE(entry->opera_log().success());
    rival.send(module_palace::ID_C2S_OPERA_INFO_REQ, module_palace::PBMsgOperaInfoReq());
    auto logFrame = rival.waitFor(module_palace::ID_S2C_OPERA_INFO_RES);
    ASSERT_TRUE(logFrame);
    auto logged = logFrame->as<module_palace::PBMsgOperaInfoRes>();
    ASSERT_TRUE(logged);
    ASSERT_EQ(logged->opera_log_size(), 1);
    EXPECT_EQ(logged->opera_log(0).gain(), -20);
    EXPECT_EQ(logged->opera_log(0).role_display().role_id(), kRoleId);
    EXPECT_TRUE(server.failures().empty());
    EXPECT_TRUE(gameWorld->refusals().empty());
    for (const auto& line : log.lines())
        if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << "unexpected log line: " << line.text;
}

// Attending: the palace screen's button asks the world's record, a drawn servant is chosen after
// its flip and started with the start item, the countdown follows the server's clock, and the
// claim brings the award into the world's bag and the popup back to a new draw.
TEST_F(PalaceRoad, AttendingStartCountdownAndClaim) {
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(),
                                              true);
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                              true);
    ui::registerControlComponents();
    start();
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> bag;
    auto* grid = bag.Add();
    grid->set_pos(1);
    grid->mutable_props()->mutable_props_info()->set_props_info_id(kStartItem);
    grid->mutable_props()->mutable_props_info()->set_props_num(2);
    features::items::PackData::Instance().InitPackData(&bag);
    const auto before = gameWorld->account("road");
    ASSERT_TRUE(before);
    PanelPalacePlayerPopup::EnterPalace(0, nullptr);
    const std::string popup = "UIRoot/PopupCanvas/PalaceShiQinPopup(Clone)/";
    ASSERT_TRUE(run("waitfor " + std::string(kPalaceMain) +
                    "HostPalaceBottomRoot/buttonShiqin 5\n"
                    "tap " +
                    std::string(kPalaceMain) +
                    "HostPalaceBottomRoot/buttonShiqin\n"
                    "waitfor " +
                    popup +
                    "PreStart/Plates/Plate1 5\n"
                    "waitidle UIRoot\n"
                    "tap " +
                    popup +
                    "PreStart/Plates/Plate1\n"
                    "tap " +
                    popup +
                    "PreStart/BtnStart\n"
                    "waitfor " +
                    popup + "Started/BtnLingqu 5\n"));
    auto* shiqin = dynamic_cast<PalaceShiQinPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PalaceShiQinPopup::kPath));
    ASSERT_NE(shiqin, nullptr);
    StartedPage& page = *shiqin->mstartedPage;
    // The second drawn servant is of series 3 with service type 2: two minutes.
    EXPECT_EQ(page.servant, 3);
    EXPECT_EQ(page.total_time, 120);
    EXPECT_FALSE(page.finished());
    EXPECT_EQ(palaces->accountOf("road").attending.servant, 3);

    // The countdown on the server clock opens the claim.
    worldNow += 120;
    clock.advanceMs(120'000);
    ASSERT_TRUE(run("wait 2\ntap " + popup + "Started/BtnLingqu\nwaitfor " + popup +
                    "PreStart/Plates/Plate0 5\n"));
    EXPECT_TRUE(page.left_time == 0);
    EXPECT_EQ(shiqin->state(), PalaceShiQinPopup::ShiQinState::PreStart);
    auto account = gameWorld->account("road");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->itemCount(kStartItem), before->itemCount(kStartItem) - 1)
        << "the start spent one item";
    EXPECT_EQ(account->itemCount(40001), before->itemCount(40001) + 2)
        << "the award of a type-2 service";
    EXPECT_TRUE(gameWorld->refusals().empty());
}

}  // namespace
}  // namespace palacetest

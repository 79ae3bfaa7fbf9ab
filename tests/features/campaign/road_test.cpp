// The campaign road, headless from an input script against the test server: the stage picker
// opened after the role base, a lantern, the chapter map, a battle node, the battle information
// popup, the live battle, the pass request with its verification digest (checked by the server
// computing the same battle), the drop notice and the refreshed map with the battle's stars and
// the next node unlocked; and the same road lost. One road plays the battle as the executable
// does, in its battle scene through the presentation, under the server's pass check.
#include <gtest/gtest.h>

#include "features/battle/result_screens.h"

#include "app/battle_hand_over.h"
#include "battle/logic/report_provider.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "campaign_fixture.h"
#include "config/error_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "engine/input_script.h"
#include "features/campaign/campaign_battle_end.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/he_tang_manager.h"
#include "features/items/register_items.h"
#include "testing/client/live_battle_seam.h"
#include "gui/label.h"
#include "gui/rasterizer.h"
#include "engine/render/texture.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_drop.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;

constexpr const char* kPrefix = "abc";
constexpr int32_t kRoleId = 777001;

class Road : public CampaignTest {
protected:
    // With resultStandIns the result screens are left to the battle end's least forms.
    void start(bool playerWins, bool resultStandIns = false) {
        buildUi();
        for (const char* stub : {"panels/MainMenuPanel", "panels/FightUIPopup"}) stubScreen(stub);
        features::items::registerItemsComponents();  // the shipped gained-items popup
        if (!resultStandIns)
            for (const char* stub :
                 {features::campaign::kBattleWinPopup, features::campaign::kBattleLosePopup})
                stubScreen(stub);
        auto lines = config::ProtoManager::Instance().getFightConfigs();
        ASSERT_NE(lines, nullptr);
        battle::CSkillMgr::setFightConfigSource([lines] { return *lines; });
        battle::setBattleEnvironment({[] { return app::PlayerData::Instance().roleId; }, kPrefix});
        app::PlayerData::Instance().roleId = kRoleId;
        app::PlayerData::Instance().level = 1;
        testserver::WorldSettings settings;
        settings.skillLines = *lines;
        settings.verifyPrefix = kPrefix;
        gameWorld = testserver::GameWorld::create(server, settings);
        gameWorld->addAccount(testserver::sampleAccount("road", "Road Walker", kRoleId));
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::CampaignWorld>(
            *gameWorld, testserver::CampaignWorldSettings{playerWins});
        campaign = module.get();
        gameWorld->addModule(std::move(module));

        features::campaign::installCampaignHandlers();
        testclient::installLiveBattleSeam();
        // What the start-up component does on a battle start and end: the hand-over.
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START,
            [](int32_t, const core::BundlePtr& bundle) { app::StartFight(bundle); });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_END,
            [](int32_t, const core::BundlePtr& bundle) { app::EndFight(bundle); });
        ui::PanelManager::Instance().SetChangePanelCallback(
            [this](const ui::PanelData& panel) { opened.push_back(panel.path()); });

        server.awaitConnection();
        connect(server.port());
        // After the role base: the picker opens as the world information would send a new
        // player there.
        ui::PanelManager::Instance().ChangePanel("panels/HeDengPanel");
        frames(3);
        engine::Log::info(engine::GameObject::find("UIRoot") ? "ui root present" : "no ui root");
    }

    // Runs the script to its end (or failure), one frame at a time.
    bool run(const std::string& text) {
        return runScript(text, 3000, [this] { return log.text(); });
    }

    std::vector<mb::PBMsgPassBattle> passes() const {
        std::vector<mb::PBMsgPassBattle> out;
        for (const auto& frame : server.frames())
            if (auto pass = frame.as<mb::PBMsgPassBattle>()) out.push_back(*pass);
        return out;
    }
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& frame : server.frames()) n += frame.id == id ? 1 : 0;
        return n;
    }

    static std::string starOf(int32_t battleId) {
        engine::GameObject* go = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem" +
                                      std::to_string(battleId) + "/Star");
        return go && go->getComponent<gui::UILabel>() ? go->getComponent<gui::UILabel>()->text()
                                                      : "(no node)";
    }

    static constexpr const char* kToTheFight = R"(
waitfor UIRoot/ContentCanvas/HeDengPanel(Clone)/Pond/1 5
tap UIRoot/ContentCanvas/HeDengPanel(Clone)/Pond/1
waitfor UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10101 5
tap UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10101
waitfor UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnStart 5
tap UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnStart
)";

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::CampaignWorld* campaign = nullptr;
    std::vector<std::string> opened;
};

TEST_F(Road, WonTheDigestIsCheckedTheMapShowsTheStarsAndTheNextNode) {
    start(true);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone) 5\nwaitidle UIRoot\n"));
    // Requests in the order of the road.
    EXPECT_EQ(count(mb::ID_C2S_ENTER_AREA), 1);
    EXPECT_EQ(count(mb::ID_C2S_STAGES_INFO_REQ), 1);
    EXPECT_EQ(count(mb::ID_C2S_ENTER_BATTLE), 1);
    ASSERT_EQ(passes().size(), 1u);
    const mb::PBMsgPassBattle pass = passes()[0];
    EXPECT_EQ(pass.returncode(), 0);
    EXPECT_EQ(pass.result_star(), 3);
    EXPECT_EQ(pass.fight_verify().key().size(), 32u);
    EXPECT_EQ(pass.fight_verify().fight_result(), 1);
    EXPECT_FALSE(pass.fight_verify().has_key_string()) << "the digest's source text stays home";

    auto checks = campaign->passChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks[0].digestMatched)
        << checks[0].clientKey << " vs " << checks[0].serverKey << ", loops "
        << checks[0].clientLoops << " vs " << checks[0].serverLoops;
    EXPECT_EQ(checks[0].battleId, 10101);

    // The information popup closed for the fight; the map shows the star and the next node.
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateInfoPopup(Clone)"), nullptr);
    EXPECT_EQ(starOf(10101), "3/3");
    EXPECT_EQ(starOf(10102), "0/3");
    EXPECT_EQ(features::campaign::playerFbData().getBattleInfoByBattleId(10101)->star(), 3);
    // The arrow and the focus move to the battle to play next.
    auto* next = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10102");
    ASSERT_NE(next, nullptr);
    engine::Transform* arrow = next->transform().find("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "shown from the arrow's open level (2) on";
    EXPECT_EQ(features::campaign::CampaignState::Instance().focusBattleID, 10102);
    // The line toward the newly reached node is revealed dot by dot.
    auto* line = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/BigmapLine10101To10102");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->transform().childCount(), 1);
    EXPECT_TRUE(log.contains("pass battle return code : 0  stars : 3"));
    // The dropped item and the heroines' experience.
    EXPECT_TRUE(log.contains("battle drop , battle id : 10101         battle drops :  2"));
    EXPECT_TRUE(server.failures().empty());
}

// The software picture of the map after the won battle: each node's icon where the UI camera
// shows it, the won battle's three star marks over their frames, the next battle's empty frames
// only, and the dotted line between the two.
TEST_F(Road, AfterTheWinTheMapsPictureShowsTheNodesTheirStarsAndTheLine) {
    start(true);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone) 5\nwaitidle UIRoot\n"));
    constexpr int kW = 640, kH = 960;
    const auto image = gui::UIRasterizer::render(kW, kH, engine::Color::black());
    ASSERT_NE(image, nullptr);
    engine::GameObject* cameraGo = find("UIRoot/Camera");
    ASSERT_NE(cameraGo, nullptr);
    const engine::Camera* camera = cameraGo->getComponent<engine::Camera>();
    // A part of a node by its path under the node, shown or not.
    const std::string page = "UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/";
    auto part = [&](int32_t battle, const std::string& path) -> engine::GameObject* {
        engine::GameObject* node = find(page + "AreaItem" + std::to_string(battle));
        engine::Transform* t = node ? node->transform().find(path) : nullptr;
        EXPECT_NE(t, nullptr) << battle << " " << path;
        return t ? t->gameObject() : nullptr;
    };
    // The brightness (r + g + b) of the pixel under an object's origin; -1 off the picture.
    auto brightness = [&](engine::GameObject* go) {
        if (!go) return -1.0f;
        const engine::Vec3 vp = camera->worldToViewportPoint(go->transform().position());
        const int x = static_cast<int>(vp.x * kW), y = static_cast<int>(vp.y * kH);
        EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << go->path() << " at " << x << ", " << y;
        if (x < 0 || x >= kW || y < 0 || y >= kH) return -1.0f;
        const engine::Color c = image->getPixel(x, y);
        return c.r + c.g + c.b;
    };
    // Each node shows one icon, the boss's or the normal one.
    for (int32_t battle : {10101, 10102}) {
        SCOPED_TRACE(battle);
        engine::GameObject* small = part(battle, "Node/SmallIconGo");
        engine::GameObject* big = part(battle, "Node/BigIconGo");
        ASSERT_TRUE(small && big);
        EXPECT_NE(small->activeSelf(), big->activeSelf());
        EXPECT_GT(brightness(small->activeSelf() ? small : big), 0.3f) << "the node's icon";
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("star " + std::to_string(i));
        engine::GameObject* wonMark = part(10101, "Node/Star/bigStar" + std::to_string(i));
        engine::GameObject* nextMark = part(10102, "Node/Star/bigStar" + std::to_string(i));
        ASSERT_TRUE(wonMark && nextMark);
        EXPECT_TRUE(wonMark->activeInHierarchy());
        EXPECT_FALSE(nextMark->activeInHierarchy());
        const float empty = brightness(part(10102, "Node/Star/e_bigStar" + std::to_string(i)));
        EXPECT_GT(empty, 0.05f) << "an empty frame is drawn";
        EXPECT_GT(brightness(wonMark), 2 * empty) << "a won star is drawn over its frame";
    }
    engine::GameObject* line = find(page + "BigmapLine10101To10102");
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->transform().childCount(), 0);
    EXPECT_GT(brightness(line->transform().child(0)->gameObject()), 1.5f) << "a dot of the line";
}

class PresentedRoad;

// Plays the presentation's part for the presented road: a battle root always there, the record
// stored in the battle data, and the record run to its end where the playback would start.
class RecordPresenter final : public app::BattlePresenter {
public:
    explicit RecordPresenter(PresentedRoad& road) : m_road(road) {}
    bool battleRootPresent() override { return true; }
    void setFightData(const core::BundlePtr& bundle, int id, int type, bool replay) override {
        features::battle::FightData::Instance().SetFightData(bundle, id, type, replay);
    }
    void initFightData(const core::BundlePtr& bundle, Done done) override;

private:
    PresentedRoad& m_road;
};

// A road whose battle ends through the campaign's end route, watched: each end and each result
// screen left to its least form is noted.
class WatchedRoad : public Road {
protected:
    void watchBattleEnd() {
        features::battle::registerResultComponents();
        features::campaign::CampaignBattleEndObserver watch;
        watch.ended = [this](const features::campaign::LiveBattleOutcome& o, int32_t id) {
            ended.push_back({o.win, o.stars, id});
        };
        watch.standIn = [this](const std::string& path, const core::BundlePtr&) {
            standIns.push_back(path);
        };
        features::campaign::installCampaignBattleEnd(std::move(watch));
    }
    ~WatchedRoad() override { features::battle::FightData::clearInstance(); }

    struct Ended {
        bool win;
        int32_t stars, battleId;
    };
    std::vector<Ended> ended;
    std::vector<std::string> standIns;
};

// The presentation's way: the battle ends through the end route of the campaign's type, whose
// pass carries the live engine's digest; the result screen's close ends the battle.
class PresentedRoad : public WatchedRoad {
    friend class RecordPresenter;

protected:
    void start(bool playerWins) {
        Road::start(playerWins, true);
        watchBattleEnd();
        // The presentation's part: the record stored in the battle data, and the playback's end
        // without its frames (the record run to its end, then the outcome routed by battle type
        // as the presentation routes it).
        app::installBattlePresenter(std::make_shared<RecordPresenter>(*this));
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_END, [this](int32_t, const core::BundlePtr&) { ++fightEnds; });
    }

    std::string liveKey;
    int fightEnds = 0;
};

void RecordPresenter::initFightData(const core::BundlePtr& bundle, Done done) {
    auto provider = bundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report");
    module_fight::PBFightEndReportList list;
    const auto result = battle::FightReportReader::read(*provider, list);
    int32_t own = 0, enemy = 0;
    provider->RequestFightReport(list, own, enemy);
    if (done) done();
    module_fight::PBFightVerify verify;
    features::battle::liveEngine().GetFightVerifyPB(verify);
    m_road.liveKey = verify.key();
    features::battle::FightData::Instance().FightEnd(result == module_define::E_FIGHT_WIN, &list,
                                                     own, enemy);
}

TEST_F(PresentedRoad, TheEndRoutePassesTheLiveDigestAndTheVictoryScreenClosesTheBattle) {
    start(true);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone)/buttonOK 10\nwaitidle UIRoot\n"
                    "tap UIRoot/PopupCanvas/BattleWinPopup(Clone)/buttonOK\nwaitidle UIRoot\n"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].win);
    EXPECT_EQ(ended[0].stars, 3);
    EXPECT_EQ(ended[0].battleId, 10101);
    ASSERT_EQ(passes().size(), 1u);
    EXPECT_EQ(passes()[0].returncode(), 0);
    ASSERT_FALSE(liveKey.empty());
    EXPECT_EQ(passes()[0].fight_verify().key(), liveKey) << "the digest of the battle played";
    auto checks = campaign->passChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks[0].digestMatched);
    // The drop opened the victory screen (no least form: it is in the build); its OK closed it
    // and ended the battle once.
    EXPECT_TRUE(standIns.empty());
    EXPECT_EQ(fightEnds, 1);
    EXPECT_EQ(find("UIRoot/PopupCanvas/BattleWinPopup(Clone)"), nullptr);
    EXPECT_EQ(starOf(10101), "3/3");
    EXPECT_EQ(starOf(10102), "0/3");
}

TEST_F(PresentedRoad, ALostBattlePassesWithoutAwaitingAndTheDefeatScreenEndsIt) {
    start(false);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleLosePopup(Clone)/mask 10\nwaitidle UIRoot\n"
                    "tap UIRoot/PopupCanvas/BattleLosePopup(Clone)/mask\nwaitidle UIRoot\n"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].win);
    ASSERT_EQ(passes().size(), 1u);
    EXPECT_EQ(passes()[0].returncode(), -1);
    EXPECT_TRUE(standIns.empty());
    EXPECT_EQ(find("UIRoot/PopupCanvas/BattleLosePopup(Clone)"), nullptr);
    EXPECT_EQ(fightEnds, 1);
    EXPECT_EQ(starOf(10102), "locked");
}

// The executable's way: the scene presentation loads the battle scene and plays the battle
// frame by frame; at its end the campaign's end route sends the pass with the digest of the
// engine that played it, which the test server checks by computing the same battle; the
// victory screen's OK ends the battle and the map shows the stars.
class PlayedRoad : public WatchedRoad {
protected:
    void start(bool playerWins) {
        Road::start(playerWins, true);
        watchBattleEnd();
        // In place of the suite's seam: the presentation the executable installs.
        features::battle::installBattlePresentation();
        m_subs += world.subscribeFrameHook(engine::FramePhase::Update, "played frames", [this] {
            if (features::battle::Fight* fight = features::battle::Fight::current();
                fight && fight->animation())
                ++playedFrames;
        });
    }

    int playedFrames = 0;
};

TEST_F(PlayedRoad, TheBattlePlaysInItsSceneAndTheServerChecksThePlayedDigest) {
    start(true);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone)/buttonOK 90\nwaitidle UIRoot\n"));
    EXPECT_GT(playedFrames, 30) << "the playback ran frame by frame";
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].win);
    EXPECT_EQ(ended[0].battleId, 10101);
    ASSERT_EQ(passes().size(), 1u);
    EXPECT_EQ(passes()[0].returncode(), 0);
    module_fight::PBFightVerify played;
    features::battle::liveEngine().GetFightVerifyPB(played);
    EXPECT_EQ(passes()[0].fight_verify().key(), played.key()) << "the digest of the battle played";
    auto checks = campaign->passChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks[0].digestMatched)
        << checks[0].clientKey << " vs " << checks[0].serverKey << ", loops "
        << checks[0].clientLoops << " vs " << checks[0].serverLoops;
    EXPECT_TRUE(standIns.empty());

    ASSERT_TRUE(
        run("tap UIRoot/PopupCanvas/BattleWinPopup(Clone)/buttonOK\n"
            "waitfor UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/BigmapLine10101To10102 20\n"
            "waitidle UIRoot\n"));
    EXPECT_EQ(find("UIRoot/PopupCanvas/BattleWinPopup(Clone)"), nullptr);
    EXPECT_EQ(features::battle::Battle3DRoot::Instance(), nullptr) << "the battle scene is gone";
    // The picker behind the map came back with the battle's end and shows its stage entered.
    ASSERT_NE(features::campaign::HeTangManager::Instance(), nullptr);
    EXPECT_EQ(features::campaign::HeTangManager::Instance()->Status(),
              features::campaign::camera_status::em_lookingdown);
    EXPECT_EQ(starOf(10101), "3/3");
    EXPECT_EQ(starOf(10102), "0/3");
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(Road, LostThePassGoesOutWithoutWaitingAndTheLossPopupOpens) {
    start(false);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleLosePopup(Clone) 5\nwait 5\n"));
    ASSERT_EQ(passes().size(), 1u);
    EXPECT_EQ(passes()[0].returncode(), -1);
    EXPECT_EQ(passes()[0].fight_verify().fight_result(), 0);
    EXPECT_EQ(net::NetManager::Instance().awaited(), nullptr) << "a loss awaits no reply";
    auto checks = campaign->passChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks[0].digestMatched);
    EXPECT_EQ(checks[0].serverResult, 0);
    EXPECT_EQ(starOf(10101), "0/3");
    EXPECT_EQ(starOf(10102), "locked");
}

TEST_F(Road, ASecondTapOnStartSendsNoSecondEntry) {
    start(true);
    server.answer(mb::ID_C2S_ENTER_BATTLE, [](const testserver::ClientFrame&) {
        return std::vector<std::string>{};  // the reply never comes
    });
    ASSERT_TRUE(run(std::string(kToTheFight) + "wait 3\n" +
                    "tap UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnStart\nwait 3\n"));
    EXPECT_EQ(count(mb::ID_C2S_ENTER_BATTLE), 1);
    EXPECT_TRUE(features::campaign::CampaignState::Instance().guards.enterBattle.pending());
}

TEST_F(Road, AnEntryReplyWithoutAReportStartsNoBattle) {
    start(true);
    server.answer(mb::ID_C2S_ENTER_BATTLE, [](const testserver::ClientFrame&) {
        mb::PBMsgBattleInfo reply;
        reply.set_battle_id(10101);
        return std::vector<std::string>{
            testserver::TestServer::frame(mb::ID_S2C_SEND_BATTLE_INFO, reply)};
    });
    int starts = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::FIGHT_START, [&starts](int32_t, const core::BundlePtr&) { ++starts; });
    ASSERT_TRUE(run(std::string(kToTheFight) + "wait 10\n"));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the reply holds no battle report"));
    EXPECT_FALSE(features::campaign::CampaignState::Instance().guards.enterBattle.pending());
    EXPECT_TRUE(passes().empty());
}

class Sweep : public Road {
protected:
    void openPopup(int tickets) {
        start(true);
        // The sweep stays unanswered, so the popup's wait for its reply shows.
        gameWorld->hold();
        frames(5);
        app::PlayerData::Instance().level = 20;
        app::PlayerData::Instance().energy = 30;
        features::campaign::campaignServices().itemCount = [tickets](int id) {
            return id == 20805 ? tickets : 0;
        };
        features::campaign::campaignServices().showAlert =
            [this](const features::campaign::CampaignAlert& a) {
                alerts.push_back(a);
                return true;
            };
        auto price = std::make_shared<module_drop::PBConsume>();
        price->add_props_list()->set_props_num(8);
        features::campaign::CampaignState::Instance().sweepCost = price;
        auto record = std::make_shared<mb::PBBattleInfo>();
        record->set_id(10101);
        record->set_star(3);
        record->set_status(9);
        auto bundle = core::Bundle::create();
        bundle->setValue("battle", record);
        ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
    }
    std::vector<mb::PBMsgBattleSDReq> sweeps() const {
        std::vector<mb::PBMsgBattleSDReq> out;
        for (const auto& frame : server.frames())
            if (auto r = frame.as<mb::PBMsgBattleSDReq>()) out.push_back(*r);
        return out;
    }
    static constexpr const char* kTwice = R"(
waitfor UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnSweep10 5
wait 2
tap UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnSweep10
wait 3
tap UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnSweep10
wait 5
)";
    std::vector<features::campaign::CampaignAlert> alerts;
};

TEST_F(Sweep, TicketsSweepAsManyRunsAsTheEnergyAllowsOnce) {
    openPopup(5);
    ASSERT_TRUE(run(kTwice));
    auto* tickets = find("UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/Tickets");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->getComponent<gui::UILabel>()->text(), "[170000]×5");
    // Energy 30 at 5 a run allows 6; five tickets sweep 5. The second tap waits for 5140.
    ASSERT_EQ(sweeps().size(), 1u);
    EXPECT_EQ(sweeps()[0].battle_id(), 10101);
    EXPECT_EQ(sweeps()[0].sd_num(), 5);
}

TEST_F(Sweep, WithoutTicketsOnePaidConfirmationSweepsOnOk) {
    openPopup(0);
    ASSERT_TRUE(run(kTwice));
    ASSERT_EQ(alerts.size(), 1u) << "the second tap queues no second paid alert";
    EXPECT_TRUE(alerts[0].noQueue);
    EXPECT_TRUE(sweeps().empty());
    alerts[0].onOk();
    ASSERT_TRUE(frameUntil([this] { return sweeps().size() == 1; }));
    EXPECT_EQ(sweeps()[0].sd_num(), 6);
}

TEST_F(Road, ANewStageClosesTheMapOnceItIsOnTopAndThePondFliesThere) {
    start(true);
    ASSERT_TRUE(run(std::string(kToTheFight) +
                    "waitfor UIRoot/PopupCanvas/BattleWinPopup(Clone) 5\nwait 3\n"));
    int toNext = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::TO_NEXT_STAGE, [&toNext](int32_t, const core::BundlePtr&) { ++toNext; });
    // The server opens stage 2.
    mb::PBMsgBattlePassInfoNotify notice;
    auto* s2 = notice.add_preview_stage();
    s2->set_id(2);
    s2->set_battle_type(1);
    s2->set_status(5);
    notice.add_new_stage_list(2);
    server.send(mb::ID_S2C_BATTLE_PASS_NOTIFY, notice);
    ASSERT_TRUE(server.waitIdle());
    frameUntil([] { return false; }, 10);
    auto* map = find("UIRoot/PopupCanvas/GateMapPopup(Clone)");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getComponent<features::campaign::GateMapPopup>()->unlockPending());
    EXPECT_EQ(toNext, 0) << "the victory popup is still on top";
    ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
    ASSERT_TRUE(frameUntil([&toNext] { return toNext == 1; }, 30));
    frames(3);
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)"), nullptr);
    // The pond flies to the new stage without entering it.
    ASSERT_TRUE(frameUntil(
        [] {
            return features::campaign::HeTangManager::Instance() &&
                   features::campaign::HeTangManager::Instance()->currentStageId() == 2;
        },
        40 * 30));
    EXPECT_EQ(features::campaign::HeTangManager::Instance()->Status(),
              features::campaign::camera_status::em_looping);
}

// The elite battle entered through the client's request: its pass is checked like any other, a
// won one spends one of its attempts, and with none left the entry is refused with the code that
// the error table routes to the no-attempts message.
TEST_F(Road, AWonEliteBattleSpendsAnAttemptAndWithNoneLeftTheEntryIsRefused) {
    constexpr int32_t kElite = testserver::kCampaignEliteBattle;
    start(true);
    ASSERT_TRUE(gameWorld->editAccount(
        "road", [](testserver::PlayerState& p) { p.eliteAttemptsLeft[testserver::kCampaignEliteBattle] = 1; }));
    // The shipped error table, whose row for -18009 gives it the no-attempts alert type.
    config::ProtoManager::Instance().setProto(std::make_shared<config::ErrorConfig>(), true);
    int noAttempts = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::BATTLE_NO_ELITE_TIMES,
        [&noAttempts](int32_t, const core::BundlePtr&) { ++noAttempts; });

    features::campaign::campaign_request::EnterBattle(kElite);
    ASSERT_TRUE(frameUntil([this] { return campaign->passChecks().size() == 1; }, 3000));
    const auto check = campaign->passChecks()[0];
    EXPECT_EQ(check.battleId, kElite);
    EXPECT_TRUE(check.digestMatched) << check.clientKey << " vs " << check.serverKey;
    ASSERT_TRUE(frameUntil(
        [] {
            auto battle = features::campaign::playerFbData().getBattleInfoByBattleId(kElite);
            return battle && battle->left_num() == 0;
        },
        300));
    EXPECT_EQ(gameWorld->account("road")->eliteAttemptsLeft.at(kElite), 0);
    EXPECT_EQ(features::campaign::playerFbData().getBattleInfoByBattleId(kElite)->basic_num(), 3);
    EXPECT_EQ(noAttempts, 0);

    ui::PanelManager::Instance().ClosePopup(features::campaign::kBattleWinPopup);
    features::campaign::campaign_request::EnterBattle(kElite);
    ASSERT_TRUE(frameUntil([&noAttempts] { return noAttempts == 1; }, 300));
    ASSERT_FALSE(gameWorld->refusals().empty());
    EXPECT_EQ(gameWorld->refusals().back().code, err_code::ERR_JY_BATTLE_FIGHT_FULL);
    EXPECT_EQ(campaign->passChecks().size(), 1u) << "no second battle was fought";
}

}  // namespace
}  // namespace campaigntest

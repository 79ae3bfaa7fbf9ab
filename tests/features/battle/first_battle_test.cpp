// The first battle of a new role against the test server: after the login request the server
// asks for a role (1030), the client asks for the first battle (1057), and a reply that shows it
// (1058 with is_show 1) starts the scripted battle through the hand-over with battle id 9999 and
// type FirstBattle; the battle is played to its end, which leads to the role-creation screen
// with its entry effect. A reply with is_show 0 opens that screen at once, without the battle.
#include <gtest/gtest.h>

#include "app/login/login_request.h"
#include "app/login/role_creation.h"
#include "core/msg_id.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"
#include "testing/server/new_role.h"
#include "testing/server/test_server.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using features::battle::FightData;

constexpr const char* kRoleScreen = "panels/ChooseDefaultHeroPanel";

// The first battle: the new role's heroine and a companion against two weak enemies.
module_fight::PBFightReport firstBattleReport() {
    auto hero = [](int32_t point, int32_t index, int32_t life, int32_t atk) {
        return kit::Hero(point, index).life(life).atk(atk).skills(kit::ids::kCommon).anger(0, 1000000);
    };
    kit::Square own;
    own.heroes = {hero(0, 1, 3000, 500), hero(1, 2, 3000, 500)};
    kit::Square enemies;
    enemies.heroes = {hero(0, 3, 600, 100), hero(1, 4, 600, 100)};
    kit::ReportBuilder builder;
    builder.src(own.withOwner(10001)).dec(enemies.withOwner(901)).wave(0, 0, false);
    return builder.verify(1, 77, 42, 5).build();
}

class FirstBattleTest : public ViewTest {
protected:
    FirstBattleTest() {
        net::NetManager::clearInstance();
        net::NetGameReceive::clearInstalledHandlers();
        net::resetNetServices();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        engine.random.setFallback(0);
        features::battle::setLiveEngine(engine.manager.get());
        features::battle::installBattlePresentation();
        app::installRoleCreationHandlers();
        app::battleServices().setSkipVisible = [this](bool shown) { skipShown = shown; };
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::FIGHT_START, &handOver);
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::FIGHT_END, &handOver);
        platform::PlatFormInterface::Instance().setServerId(3001);
    }
    // Everything back before the hand-over member goes, which the bus still names.
    ~FirstBattleTest() override { engine::resetAllServices(); }

    // FIGHT_START and FIGHT_END to the hand-over, as the start-up component routes them.
    struct HandOver : core::IMsgHandler {
        void HandleMessage(int32_t id, const core::BundlePtr& bundle) override {
            if (id == core::MsgID::FIGHT_START) {
                starts.push_back(bundle);
                app::StartFight(bundle);
            } else {
                ends.push_back(bundle);
                app::EndFight(bundle);
            }
        }
        std::vector<core::BundlePtr> starts, ends;
    } handOver;

    // Logs in on the test server, which plays a new account with the script.
    void login(const testserver::NewRoleScript& script) {
        server.awaitConnection();
        testserver::addNewRoleSteps(server, script);
        net::NetManager& manager = net::NetManager::Instance();
        manager.chooseIP = "127.0.0.1";
        manager.choosePort = server.port();
        ASSERT_TRUE(app::LoginRequest::Login("u-new", "t", 0));
        ASSERT_TRUE(manager.socket().waitForConnect(3000));
    }
    bool pumpUntil(const std::function<bool()>& pred, int limit = 30000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            net::NetManager::Instance().socket().waitReadable(handOver.starts.empty() ? 10 : 0);
            net::NetManager::Instance().Update(kDt);
            world.runFrames(1, kDt);
            core::MsgManager::Instance().Update(kDt);  // the bus's delayed messages
        }
        return pred();
    }

    kit::Engine engine;
    testserver::TestServer server;
    // The scene panels the hand-over and the first-battle reply asked the panel manager for, with
    // the bag's text, as its log lines name them (no UI root here: the change goes no further).
    std::vector<std::pair<std::string, std::string>> panels() const {
        static const std::string kStart = "change scene start!!!!   sceneid : ";
        static const std::string kBundle = "   bundle = ";
        std::vector<std::pair<std::string, std::string>> asked;
        for (const engine::LogLine& line : log.lines()) {
            if (line.text.rfind(kStart, 0) != 0) continue;
            const std::string rest = line.text.substr(kStart.size());
            const size_t at = rest.find(kBundle);
            asked.emplace_back(rest.substr(0, at),
                               at == std::string::npos ? "" : rest.substr(at + kBundle.size()));
        }
        return asked;
    }
    bool skipShown = false;
};

TEST_F(FirstBattleTest, AShownFirstBattleIsPlayedAndLeadsToTheRoleScreenWithItsEntryEffect) {
    testserver::NewRoleScript script;
    script.firstBattle = firstBattleReport();
    ASSERT_NO_FATAL_FAILURE(login(script));

    ASSERT_TRUE(pumpUntil([this] { return !handOver.starts.empty(); }, 400));
    const core::BundlePtr& start = handOver.starts[0];
    EXPECT_EQ(start->getValue<int32_t>("battle_id"), FightData::kFirstBattleId);
    EXPECT_EQ(start->getValue<int32_t>("fightType"), FightData::FirstBattle);
    EXPECT_TRUE(start->getValue<std::shared_ptr<battle::IFightReportProvider>>("report"));
    EXPECT_TRUE(panels().empty()) << "the role screen waits for the battle";

    // The battle screens are up with the first battle's skip button.
    ASSERT_TRUE(pumpUntil([this] { return skipShown; }, 600));
    ASSERT_NE(features::battle::Fight::current(), nullptr);
    EXPECT_EQ(FightData::Instance().battleId, FightData::kFirstBattleId);
    EXPECT_EQ(FightData::Instance().fightType, FightData::FirstBattle);

    // Played to its end: the end leads to the role-creation screen, with the entry effect.
    ASSERT_TRUE(pumpUntil([this] { return !panels().empty(); }));
    ASSERT_EQ(handOver.ends.size(), 1u);
    EXPECT_EQ(handOver.ends[0]->getValue<int>("jump"),
              static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    EXPECT_FALSE(handOver.ends[0]->contains("ani"));
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(panels()[0].first, kRoleScreen);
    EXPECT_NE(panels()[0].second.find("ani:true"), std::string::npos) << panels()[0].second;
    EXPECT_FALSE(skipShown);
    EXPECT_EQ(FightData::Instance().battleId, -1);
    EXPECT_EQ(features::battle::Battle3DRoot::Instance(), nullptr);
    ASSERT_TRUE(server.waitIdle());
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
}

TEST_F(FirstBattleTest, AHiddenFirstBattleOpensTheRoleScreenAtOnce) {
    ASSERT_NO_FATAL_FAILURE(login({}));
    ASSERT_TRUE(pumpUntil([this] { return !panels().empty(); }, 400));
    EXPECT_TRUE(handOver.starts.empty());
    EXPECT_EQ(panels()[0].first, kRoleScreen);
    EXPECT_EQ(panels()[0].second, "null") << "no entry effect without the battle";
    ASSERT_TRUE(server.waitIdle());
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
}

}  // namespace
}  // namespace viewtest

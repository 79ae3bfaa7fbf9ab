// The activity module's notices from the test server through the real network client: the
// module switches with their messages in order (the debug switch acts only in a debug build),
// the login list with its sign-in awards and the dots after it, a later list, and the registry
// dropped at logout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/active_battle_end.h"
#include "features/activities/active_battle_request.h"
#include "features/battle/fight_data.h"
#include "features/activities/active_data.h"
#include "features/activities/active_handlers.h"
#include "features/activities/sign_in_info.h"
#include "net/net_manager.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace {

using core::MsgID;

class ActiveHandlers : public ::testing::Test {
protected:
    ActiveHandlers() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        app::PlayerData::Instance().level = 100;
        features::activities::installActiveHandlers();
        features::activities::activityDotHooks().afterActiveListOnLogin = [this] {
            journal.push_back("dots login");
        };
        features::activities::activityDotHooks().afterActiveListNotify = [this] {
            journal.push_back("dots notify");
        };
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        for (int32_t id : {MsgID::ACTIVE_REFRESH, MsgID::PHOTOCHANGE_NOTIFY, MsgID::VIP_CONTROL,
                           MsgID::PANELENTER_AWARD, MsgID::ACTIVE_DATA_REFRESH}) {
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { journal.push_back(std::to_string(msg)); },
                nullptr, "test");
        }
        server.awaitConnection();
        EXPECT_TRUE(testserver::connectNetManager(server));
        net::NetManager::Instance().Update(0.25);
    }
    ~ActiveHandlers() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }

    // Sends the frame and runs network updates until the journal ends with `last`.
    std::vector<std::string> deliver(protocol::MessageId id, const google::protobuf::Message& message,
                                     const std::string& last) {
        journal.clear();
        server.send(id, message);
        net::NetManager& net = net::NetManager::Instance();
        for (int i = 0; i < 40 && (journal.empty() || journal.back() != last); ++i) {
            net.socket().waitReadable(50);
            net.Update(0.25);
        }
        return journal;
    }

    engine::World world;
    engine::Subscriptions subs;
    std::vector<std::string> journal;
    testserver::TestServer server;
};

TEST_F(ActiveHandlers, TheModuleSwitchesAreStoredThenAnnounced) {
    app::PlayerData& player = app::PlayerData::Instance();
    player.isChargeOpen = true;
    module_core::PBMsgModuleStatusNotify notice;
    for (auto [type, status] : std::vector<std::pair<int, int>>{{12, 1}, {14, 0}, {17, 1}, {18, 1}, {30, 1}}) {
        module_core::PBModuleStatus* m = notice.add_module_status();
        m->set_module_type(type);
        m->set_status(status);
    }
    EXPECT_EQ(deliver(module_core::ID_S2C_MODULE_STATUS_NOTIFY, notice, "1382"),
              (std::vector<std::string>{"2500", "12101", "1382"}));
    EXPECT_TRUE(player.isVipOpen);
    EXPECT_FALSE(player.isChargeOpen);
    EXPECT_TRUE(player.isPhotoDataOpen);
    EXPECT_EQ(app::GameStatus::Instance().m_Dict.count(30), 1u) << "every status is stored";
    EXPECT_EQ(app::GameStatus::Instance().m_Dict.count(18), 1u);
#ifdef NDEBUG
    EXPECT_FALSE(player.isDebugOpen) << "a release build never opens the console";
#else
    EXPECT_TRUE(player.isDebugOpen);
#endif

    // A notice without the custom face posts no photo change; missing types keep their flags.
    module_core::PBMsgModuleStatusNotify vipOff;
    module_core::PBModuleStatus* m = vipOff.add_module_status();
    m->set_module_type(12);
    m->set_status(0);
    EXPECT_EQ(deliver(module_core::ID_S2C_MODULE_STATUS_NOTIFY, vipOff, "1382"),
              (std::vector<std::string>{"2500", "1382"}));
    EXPECT_FALSE(player.isVipOpen);
    EXPECT_TRUE(player.isPhotoDataOpen);
}

TEST_F(ActiveHandlers, TheLoginListThenItsSignInAwardsThenTheDotsAndALaterListThenItsDots) {
    module_core::PBMsgActiveListNotifyOnLogin login;
    login.mutable_active_list()->add_active_list()->set_active_id(40);
    login.mutable_active_list()->mutable_active_list(0)->set_open(1);
    login.mutable_sign_in()->add_signin_awards()->set_signin_index(1);
    login.mutable_sign_in()->add_signin_awards()->set_signin_index(2);
    EXPECT_EQ(deliver(module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN, login, "dots login"),
              (std::vector<std::string>{"13000", "10003", "dots login"}));
    ASSERT_NE(features::activities::SignInInfo::getSignInGiftData(), nullptr);
    EXPECT_EQ(features::activities::SignInInfo::getSignInGiftData()->size(), 2u);
    EXPECT_NE(features::activities::ActiveData::Instance().getActive(40), nullptr);

    module_core::PBMsgActiveListNotify later;
    later.add_active_list()->set_active_id(40);
    later.mutable_active_list(0)->set_open(-1);
    EXPECT_EQ(deliver(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, later, "dots notify"),
              (std::vector<std::string>{"13000", "dots notify"}));
    EXPECT_EQ(features::activities::ActiveData::Instance().getActive(40), nullptr);

    // Logout drops the registry: the next account starts without the sign-in cell.
    app::runLogoutHooks(app::LogoutStage::Caches);
    EXPECT_EQ(features::activities::ActiveData::Instance().getActive(
                  features::activities::ACTIVE_SIGNIN_AWARD),
              nullptr);
}

// The pass request: the plain battles carry only their id; the cool-platform battles carry the
// battle's own "data", the rounds of 31 (not the engine's counter after the battle) and the
// 64-bit damage of 32.
TEST_F(ActiveHandlers, ThePassRequestCarriesTheBattlesResultNumber) {
    auto rounds = core::Bundle::create();
    rounds->setValue("data", int32_t{7});
    auto damage = core::Bundle::create();
    damage->setValue("data", int64_t{5'000'000'000});
    features::activities::active_request::ActiveBattlePass(301, -1, rounds);
    features::activities::active_request::ActiveBattlePass(302, 31, rounds);
    features::activities::active_request::ActiveBattlePass(303, 32, damage);
    net::NetManager& net = net::NetManager::Instance();
    for (int i = 0; i < 40 && server.frameCount() < 3; ++i) net.Update(0.25);
    ASSERT_TRUE(server.waitForFrames(3));
    std::vector<module_active_battle::PBMsgActiveBattlePassReq> sent;
    for (const testserver::ClientFrame& frame : server.frames())
        if (auto req = frame.as<module_active_battle::PBMsgActiveBattlePassReq>()) sent.push_back(*req);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].active_battle_id(), 301);
    EXPECT_FALSE(sent[0].has_qing_liang_tai_fight_req());
    EXPECT_EQ(sent[1].qing_liang_tai_fight_req().survive_round(), 7);
    EXPECT_EQ(sent[2].tiao_zhan_moge_fight_req().damage(), 5'000'000'000);
}

// The battle ends: a won plain battle reports its pass, one whose bundle lacks "battle_id" only
// logs; the cool-platform battles report after a loss too, with the battle's "data" (or, for
// 31 without one, the round count).
TEST_F(ActiveHandlers, TheBattleEndsReportThePassWithTheirResult) {
    features::activities::installActiveBattleEndRoutes();
    engine::LogCapture log;
    features::battle::FightData& fight = features::battle::FightData::Instance();
    auto end = [&](int32_t type, core::BundlePtr start, bool win) {
        fight.SetFightData(start, 0, type, false);
        fight.FightEnd(win, nullptr, 0, 0);
    };
    auto start = [](std::optional<int32_t> battleId, int32_t active, std::optional<int64_t> data) {
        auto b = core::Bundle::create();
        if (battleId) b->setValue("battle_id", *battleId);
        if (active) b->setValue("activeBattleId", active);
        if (data) b->setValue("data", *data);
        return b;
    };
    end(features::battle::FightData::Active, start(std::nullopt, 0, std::nullopt), true);
    EXPECT_TRUE(log.contains("is not contains battleId"));
    end(features::battle::FightData::Active, start(401, 0, std::nullopt), true);
    end(features::battle::FightData::ActiveQingliang, start(402, 32, 6'000'000'000), false);
    fight.loop = 9;
    end(features::battle::FightData::ActiveQingliang, start(403, 31, std::nullopt), false);
    net::NetManager& net = net::NetManager::Instance();
    for (int i = 0; i < 40 && server.frameCount() < 3; ++i) net.Update(0.25);
    ASSERT_TRUE(server.waitForFrames(3));
    std::vector<module_active_battle::PBMsgActiveBattlePassReq> sent;
    for (const testserver::ClientFrame& frame : server.frames())
        if (auto req = frame.as<module_active_battle::PBMsgActiveBattlePassReq>()) sent.push_back(*req);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].active_battle_id(), 401);
    EXPECT_FALSE(sent[0].has_tiao_zhan_moge_fight_req());
    EXPECT_EQ(sent[1].tiao_zhan_moge_fight_req().damage(), 6'000'000'000);
    EXPECT_EQ(sent[2].qing_liang_tai_fight_req().survive_round(), 9);
    // No round count yet (no wave ran) reads as 0.
    EXPECT_EQ(features::activities::coolPlatformPassData(31, start(1, 31, std::nullopt), -1)
                  ->getValue<int32_t>("data"),
              0);
    // Without a start value the challenge reports the damage dealt to the enemy side.
    EXPECT_EQ(features::activities::coolPlatformPassData(32, start(1, 32, std::nullopt), 4, 1234)
                  ->getValue<int64_t>("data"),
              1234);
    EXPECT_EQ(features::activities::coolPlatformPassData(32, start(1, 32, 77), 4, 1234)
                  ->getValue<int64_t>("data"),
              77);
}

}  // namespace

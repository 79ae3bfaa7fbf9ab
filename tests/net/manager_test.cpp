// The send queue and the awaited reply against the test server over loopback: sequence and
// session in the header, queueing while connecting, the start-up gate, the spinner and the
// waiting alert at their exact updates, and the retry's identical bytes.
#include <gtest/gtest.h>

#include "core/back_key_manager.h"
#include "net/net_busy.h"
#include "net/net_game_receive.h"
#include "net/pending_request.h"
#include "net_fixture.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/scripts.h"

namespace nettest {
namespace {

using module_core::PBMsgTimeVerifyReq;

constexpr protocol::MessageId kAreaReq = 5123;
constexpr protocol::MessageId kAreaRes = module_battle::ID_S2C_SEND_AREA_INFO;  // 5124
constexpr protocol::MessageId kStagesReq = 5143;
constexpr protocol::MessageId kStagesRes = module_battle::ID_S2C_STAGES_INFO_RES;  // 5144

class ManagerTest : public NetTest {
protected:
    void SetUp() override {
        server.awaitConnection();
        connect();
    }

    // Sends the reply frame and runs the update that reads it.
    void reply(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        ASSERT_TRUE(server.waitIdle());
        updateWhenReadable();
    }
};

TEST_F(ManagerTest, SessionNoticeSetsTheHeaderOfLaterRequests) {
    // Before any session notice: session 0, and the first request carries 1.
    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(1)));
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].sessionId, 0u);
    EXPECT_EQ(server.frames()[0].sequence, 1u);

    module_core::PBMsgPlayerSessionIDNotify session;
    session.set_session_id(0x0102030405060708ULL);
    session.set_msg_sequence(0x01020304);
    reply(module_core::ID_PLAYER_SESSION_NOTIFY, session);

    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(2)));
    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(3)));
    ASSERT_TRUE(server.waitForFrames(3));
    std::vector<testserver::ClientFrame> frames = server.frames();
    EXPECT_EQ(frames[1].sessionId, 0x0102030405060708ULL);
    EXPECT_EQ(frames[1].raw.substr(4, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(frames[1].raw.substr(12, 4), std::string("\x02\x03\x01\x05", 4));
    EXPECT_EQ(frames[2].sequence, 0x01020306u);
    ASSERT_NE(frames[2].as<module_hero::PBMsgUsePropsInfoReq>(), nullptr);
    EXPECT_EQ(frames[2].as<module_hero::PBMsgUsePropsInfoReq>()->pack_pos(), 3);
}

TEST_F(ManagerTest, OversizedBodyIsRefusedAndNothingIsQueued) {
    module_core::PBDebugCommandReq big;
    big.set_command(std::string(70000, 'x'));
    EXPECT_FALSE(net().SendPbNetMessage(module_core::ID_COMMON_DEBUG, big));
    EXPECT_TRUE(net().queue().empty());
    EXPECT_EQ(net().Sequence(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "exceeds the frame limit of 65519"));
}

TEST_F(ManagerTest, EmptyMessageFormQueuesThreeBytesTheServerReadsAsAnEmptyMessage) {
    EXPECT_TRUE(net().SendPbNetMessage(module_core::ID_PLAYER_REFRESH_TIME_REQ));
    EXPECT_TRUE(log.contains("Send Empty Message : 1043"));
    EXPECT_EQ(net().queue().size(), 1u);  // queued, written by the next update
    net().Update(kFrame);
    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(4)));
    ASSERT_TRUE(server.waitForFrames(2));
    std::vector<testserver::ClientFrame> frames = server.frames();
    EXPECT_EQ(frames[0].body, std::string("\x01\x03\x05", 3));
    EXPECT_FALSE(frames[0].decodeFailed);
    ASSERT_TRUE(frames[0].message);
    EXPECT_EQ(frames[0].message->ByteSizeLong(), 0u);
    EXPECT_EQ(frames[1].id, kUnawaited);
    EXPECT_TRUE(server.isOpen(0));
}

TEST_F(ManagerTest, NothingIsWrittenBeforeStartUpHasFinished) {
    fake.iconInited = false;
    EXPECT_FALSE(net().SendPbNetMessage(kUnawaited, itemUse(1)));
    net().Update(kFrame);
    net().Update(kFrame);
    EXPECT_EQ(net().queue().size(), 1u);
    fake.iconInited = true;
    net().Update(kFrame);
    EXPECT_TRUE(net().queue().empty());
    EXPECT_TRUE(server.waitForFrames(1));
}

TEST_F(ManagerTest, UnawaitedRequestNeverShowsTheSpinnerOrTheAlert) {
    ASSERT_TRUE(net().SendPbNetMessage(kStagesReq, itemUse(1)));
    for (int i = 0; i < 40; ++i) net().Update(kFrame);  // 10 s, past the 6 s wait time-out
    EXPECT_FALSE(net().isLoadingNet());
    EXPECT_TRUE(fake.shownAlerts.empty());
}

// A request that spends or gains what the player holds awaits its listed answer when its caller
// names none; a reply the caller names stands; any other request awaits nothing.
TEST_F(ManagerTest, ARequestThatChangesWhatThePlayerHoldsAwaitsItsAnswerWhoeverSendsIt) {
    struct Case {
        const char* name;
        protocol::MessageId request;
        protocol::MessageId callerReply;
        protocol::MessageId awaited;  // 0: none
    };
    const Case cases[] = {
        {"item use", module_hero::ID_USE_PROPS_REQ, 0, module_hero::ID_USE_PROPS_RES},
        {"bag sale", module_hero::ID_BULK_SELL_REQ, 0, module_hero::ID_BULK_SELL_RES},
        {"paid rename", module_core::ID_C2S_ROLE_RENAME_REQ, 0, module_core::ID_S2C_ROLE_RENAME_RES},
        {"charge completion, answered by notices only", module_core::ID_C2S_CHARGE_END, 0,
         module_core::ID_PLAYER_NUMERICAL_NOTIFY},
        {"the caller's own reply stands", module_hero::ID_USE_PROPS_REQ, kAreaRes, kAreaRes},
        {"a request that changes nothing held", kStagesReq, 0, 0},
        {"a lost battle's pass, whose sender names the drop only for a win", module_battle::ID_C2S_PASS_BATTLE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().ClearReceive();
        ASSERT_TRUE(net().SendPbNetMessage(c.request, itemUse(1), c.callerReply));
        if (c.awaited == 0) {
            EXPECT_EQ(net().awaited(), nullptr);
        } else {
            ASSERT_NE(net().awaited(), nullptr);
            EXPECT_EQ(net().awaited()->ReceiveId, c.awaited);
            EXPECT_TRUE(net().awaited()->RequireReceive);
        }
    }
}

// The stamina's ask is answered by the currency notice a charge report awaits: sent while the
// report's answer is on its way it would end the report's wait, so it waits behind it, and the
// report's retry after a lost answer goes out ahead of it.
TEST_F(ManagerTest, TheStaminaAskWaitsBehindARequestAwaitingItsNotice) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the report's answer lost: its retry first" : "the report answered");
        const std::size_t before = server.frames().size();
        ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_C2S_CHARGE_END, itemUse(1)));
        ASSERT_TRUE(server.waitForFrames(before + 1));
        net().SendPbNetMessage(module_core::ID_PLAYER_REFRESH_TIME_REQ,
                               module_core::PBMsgPlayerEnergyRefreshTimeReq{});
        for (int i = 0; i < 4; ++i) net().Update(kFrame);
        ASSERT_EQ(net().queue().size(), 1u) << "the ask waits for the report's answer";
        EXPECT_EQ(net().queue().front()->GetProtocolId(), module_core::ID_PLAYER_REFRESH_TIME_REQ);
        std::size_t written = before + 1;
        if (lost) {
            fake.onScreen.reset();
            for (int i = 0; i < 25; ++i) net().Update(kFrame);
            ASSERT_TRUE(fake.onScreen.has_value()) << "the waiting alert";
            fake.pressOK();
            ASSERT_TRUE(server.waitForFrames(++written));
            EXPECT_EQ(server.frames()[written - 1].id, module_core::ID_C2S_CHARGE_END) << "the retry first";
        }
        reply(module_core::ID_PLAYER_NUMERICAL_NOTIFY, module_core::PBMsgRoleNumericalValueNotify{});
        EXPECT_EQ(net().awaited(), nullptr);
        net().Update(kFrame);
        ASSERT_TRUE(server.waitForFrames(++written)) << "the ask goes once the answer came";
        EXPECT_EQ(server.frames()[written - 1].id, module_core::ID_PLAYER_REFRESH_TIME_REQ);
        reply(module_core::ID_PLAYER_NUMERICAL_NOTIFY, module_core::PBMsgRoleNumericalValueNotify{});
        net().ClearReceive();
    }
}

// The other order, as the charge page sends them: the ask first, the report after it. The server
// answers in order, so the first currency notice answers the ask and the report still waits for
// its own.
TEST_F(ManagerTest, TheStaminaAsksAnswerDoesNotEndTheWaitOfAReportSentAfterIt) {
    net().SendPbNetMessage(module_core::ID_PLAYER_REFRESH_TIME_REQ, module_core::PBMsgPlayerEnergyRefreshTimeReq{});
    ASSERT_TRUE(net().SendPbNetMessage(module_core::ID_C2S_CHARGE_END, itemUse(1)));
    net().Update(kFrame);
    ASSERT_TRUE(server.waitForFrames(2));
    reply(module_core::ID_PLAYER_NUMERICAL_NOTIFY, module_core::PBMsgRoleNumericalValueNotify{});
    ASSERT_NE(net().awaited(), nullptr) << "the ask's answer leaves the report waiting";
    EXPECT_EQ(net().awaited()->GetProtocolId(), module_core::ID_C2S_CHARGE_END);
    reply(module_core::ID_PLAYER_NUMERICAL_NOTIFY, module_core::PBMsgRoleNumericalValueNotify{});
    EXPECT_EQ(net().awaited(), nullptr) << "the report's own answer ends its wait";
}

// The waiting alert's retry sends the same frame and keeps the request guards closed until its
// answer; giving up opens them, so no screen stays locked behind an answer that never came.
TEST_F(ManagerTest, TheWaitingAlertsRetryKeepsTheRequestGuardsAndGivingUpOpensThem) {
    struct Case {
        const char* name;
        void (FakeServices::*press)();
        bool retries;
    };
    const Case cases[] = {
        {"retry", &FakeServices::pressOK, true},
        {"close, which retries too", &FakeServices::pressClose, true},
        {"log out", &FakeServices::pressCancel, false},
    };
    std::size_t written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.onScreen.reset();
        net::PendingRequest guard({}, 0, "sale");
        ASSERT_TRUE(guard.send([&] { net().SendPbNetMessage(module_hero::ID_BULK_SELL_REQ, itemUse(1)); }));
        ASSERT_TRUE(server.waitForFrames(++written));
        for (int i = 0; i < 25; ++i) net().Update(kFrame);
        ASSERT_TRUE(fake.onScreen.has_value()) << "the waiting alert";
        (fake.*c.press)();
        EXPECT_EQ(guard.pending(), c.retries);
        if (c.retries) {
            ASSERT_TRUE(server.waitForFrames(++written));
            const std::vector<testserver::ClientFrame> frames = server.frames();
            EXPECT_EQ(frames[written - 1].raw, frames[written - 2].raw) << "the same frame again";
            reply(module_hero::ID_BULK_SELL_RES, module_hero::PBMsgBulkSellRes{});
            EXPECT_EQ(net().awaited(), nullptr) << "the retry's answer ends the wait";
        }
        net().ClearReceive();
    }
}

TEST_F(ManagerTest, SpinnerShowsAfterOneSecondAndTheReplyHidesIt) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, PBMsgTimeVerifyReq{}, kAreaRes));
    ASSERT_NE(net().awaited(), nullptr);
    EXPECT_TRUE(net().awaited()->RequireReceive);
    for (int i = 0; i < 4; ++i) net().Update(kFrame);  // waitTimer 0, 0.25, 0.5, 0.75 at the checks
    EXPECT_FALSE(net().isLoadingNet());
    net().Update(kFrame);  // waitTimer has reached 1 s
    EXPECT_TRUE(net().isLoadingNet());
    EXPECT_TRUE(fake.spinnerShown);

    reply(kStagesRes, module_battle::PBMsgStagesInfoRes{});  // another id leaves it up
    EXPECT_TRUE(net().isLoadingNet());
    EXPECT_NE(net().awaited(), nullptr);

    reply(kAreaRes, module_battle::PBMsgAreaInfo{});
    EXPECT_FALSE(net().isLoadingNet());
    EXPECT_FALSE(fake.spinnerShown);
    EXPECT_EQ(net().awaited(), nullptr);
}

// The spinner comes with the update whose check sees 1 s waited, the alert with the one that
// sees 6 s, at a slow test frame and at a real frame rate alike.
struct WaitRate {
    const char* name;
    double frame;
    int spinnerUpdate, alertUpdate;
};

class WaitTimingTest : public ManagerTest, public testing::WithParamInterface<WaitRate> {};

TEST_P(WaitTimingTest, SpinnerAndAlertComeOnTheUpdateThatReachesTheirTime) {
    const WaitRate& rate = GetParam();
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    for (int update = 1; update <= rate.alertUpdate; ++update) {
        net().Update(rate.frame);
        const bool spinnerDue = update >= rate.spinnerUpdate && update < rate.alertUpdate;
        ASSERT_EQ(net().isLoadingNet(), spinnerDue) << "update " << update;
        ASSERT_EQ(fake.shownAlerts.size(), update >= rate.alertUpdate ? 1u : 0u)
            << "update " << update;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, WaitTimingTest,
                         testing::Values(WaitRate{"quarter_second", 0.25, 5, 25},
                                         WaitRate{"thirty_fps", 1.0 / 30, 31, 181}),
                         [](const testing::TestParamInfo<WaitRate>& info) {
                             return std::string(info.param.name);
                         });

// What the line script's waitidle finds busy in the network client: the awaited request until
// its reply is read, a frame that arrived unread, and a request that names no reply until a
// frame is read after it or its grace of frames has passed.
TEST_F(ManagerTest, BusyWatchNamesWhatTheClientStillWaitsOn) {
    net::NetBusyWatch watch;
    std::int64_t frame = 0;
    EXPECT_EQ(watch.check(net(), frame), "");
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, PBMsgTimeVerifyReq{}, kAreaRes));
    const std::string awaited = watch.check(net(), ++frame);
    EXPECT_NE(awaited.find("awaits its reply ID_S2C_SEND_AREA_INFO (5124)"), std::string::npos) << awaited;
    reply(kAreaRes, module_battle::PBMsgAreaInfo{});
    EXPECT_EQ(watch.check(net(), ++frame), "") << "answered";

    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(1)));  // names no reply
    const std::int64_t sent = ++frame;
    const std::string unanswered = watch.check(net(), sent);
    EXPECT_NE(unanswered.find("has had no answer yet (0 frames)"), std::string::npos) << unanswered;
    EXPECT_NE(watch.check(net(), sent + net::NetBusyWatch::kAnswerGraceFrames - 1), "");
    EXPECT_EQ(watch.check(net(), sent + net::NetBusyWatch::kAnswerGraceFrames), "") << "no world answers it";

    ASSERT_TRUE(net().SendPbNetMessage(kUnawaited, itemUse(2)));
    EXPECT_NE(watch.check(net(), ++frame), "");
    server.send(kStagesRes, module_battle::PBMsgStagesInfoRes{});  // a notice after it
    ASSERT_TRUE(server.waitIdle());
    ASSERT_TRUE(net().socket().waitReadable(kWaitMs));
    EXPECT_EQ(watch.check(net(), ++frame), "frames from the game server wait to be read");
    net().Update(kFrame);
    EXPECT_EQ(watch.check(net(), ++frame), "") << "a frame was read after the request";
}

TEST_F(ManagerTest, LaterAwaitedRequestReplacesTheEarlierOne) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, PBMsgTimeVerifyReq{}, kAreaRes));
    ASSERT_TRUE(net().SendPbNetMessage(kStagesReq, PBMsgTimeVerifyReq{}, kStagesRes));
    EXPECT_EQ(net().awaited()->ReceiveId, kStagesRes);
    reply(kAreaRes, module_battle::PBMsgAreaInfo{});
    ASSERT_NE(net().awaited(), nullptr);
    reply(kStagesRes, module_battle::PBMsgStagesInfoRes{});
    EXPECT_EQ(net().awaited(), nullptr);
}

TEST_F(ManagerTest, WaitingAlertAtTheTimeOutAndRetrySendsIdenticalBytes) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    ASSERT_TRUE(server.waitForFrames(1));
    for (int i = 0; i < 24; ++i) net().Update(kFrame);  // the check of update 24 sees 5.75 s
    EXPECT_TRUE(fake.shownAlerts.empty());
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());

    net().Update(kFrame);  // 6 s reached
    ASSERT_EQ(fake.shownAlerts.size(), 1u);
    const net::AlertRequest& alert = fake.shownAlerts[0];
    EXPECT_EQ(alert.title, "Conmon_Disconnect_Title");
    EXPECT_EQ(alert.content, "Conmon_Reconnect_Content");
    EXPECT_EQ(alert.labelOK, "");
    EXPECT_EQ(alert.labelCancel, "Label_Logout");
    EXPECT_TRUE(alert.containsCancel);
    EXPECT_EQ(alert.mode, net::AlertMode::None);
    EXPECT_FALSE(net().isLoadingNet());
    EXPECT_EQ(core::BackKeyManager::Instance().lockCount(), 1);

    // Raised again every update while past the time-out; the lock is taken once.
    net().Update(kFrame);
    net().Update(kFrame);
    EXPECT_EQ(core::BackKeyManager::Instance().lockCount(), 1);
    EXPECT_EQ(fake.shownAlerts.size(), 1u);  // one is on screen already

    fake.pressOK();
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());
    EXPECT_EQ(net().awaited()->waitTimer, 0.0);
    ASSERT_TRUE(server.waitForFrames(2));
    std::vector<testserver::ClientFrame> frames = server.frames();
    EXPECT_EQ(frames[1].raw, frames[0].raw);
    EXPECT_EQ(frames[1].sequence, 1u);
}

TEST_F(ManagerTest, CloseOfTheWaitingAlertRetriesToo) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    for (int i = 0; i < 25; ++i) net().Update(kFrame);
    ASSERT_TRUE(fake.onScreen.has_value());
    fake.pressClose();
    ASSERT_TRUE(server.waitForFrames(2));
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());
}

TEST_F(ManagerTest, LogoutFromTheWaitingAlertReleasesTheBackKey) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    for (int i = 0; i < 25; ++i) net().Update(kFrame);
    ASSERT_TRUE(core::BackKeyManager::Instance().lockBack());
    fake.pressCancel();
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"showAlert", "clearBroadcasts 15",
                                                    "clearDataByLogout", "changeLoginPanel"}));
    EXPECT_EQ(fake.loginPanels, std::vector<net::LoginFrom>{net::LoginFrom::Return});
}

TEST_F(ManagerTest, ReplyAfterTheTimeOutReleasesTheBackKey) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    fake.onScreen = net::AlertRequest{};  // another alert: the waiting alert cannot come up
    for (int i = 0; i < 26; ++i) net().Update(kFrame);
    ASSERT_TRUE(core::BackKeyManager::Instance().lockBack());
    reply(kAreaRes, module_battle::PBMsgAreaInfo{});
    EXPECT_EQ(net().awaited(), nullptr);
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());
}

TEST_F(ManagerTest, LoginSpinnerBitOutlivesOtherReplies) {
    net().EnableLoadingNet(net::NetManager::kLoginWaiter);
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, PBMsgTimeVerifyReq{}, kAreaRes));
    reply(kAreaRes, module_battle::PBMsgAreaInfo{});
    EXPECT_TRUE(net().isLoadingNet());
    net().Update(kFrame);
    EXPECT_TRUE(net().isLoadingNet());
    net().DisableLoadingNet(net::NetManager::kLoginWaiter);
    EXPECT_FALSE(net().isLoadingNet());
}

TEST_F(ManagerTest, ConnectWhileConnectedReportsTheStateAndKeepsTheConnection) {
    fake.statistics.clear();
    EXPECT_TRUE(net().Connect());
    const std::vector<Statistic> expected{{3, 0, 119, "Login_Net_Error : State_Connected"}};
    EXPECT_EQ(fake.statistics, expected);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(net().socket().IsConnected());
}

TEST_F(ManagerTest, ServerCloseNoticeClosesAndTheNextRequestReconnects) {
    server.send(module_core::ID_SERVER_CLOSE_SOCKET_NOTICE,
                module_core::PBMsgServerCloseSocketNotice{});
    ASSERT_TRUE(server.waitIdle());
    updateWhenReadable();
    EXPECT_EQ(net().SockState(), net::NetState::State_ServerClose);
    EXPECT_FALSE(net().socket().IsConnected());
    EXPECT_TRUE(fake.shownAlerts.empty());

    server.awaitConnection();
    EXPECT_FALSE(net().SendPbNetMessage(kUnawaited, itemUse(5)));  // queued; the send step connects
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].connection, 1);
    EXPECT_TRUE(fake.shownAlerts.empty());
}

TEST_F(ManagerTest, CloseNoticeWithAQueuedRequestReconnectsInTheSameUpdate) {
    // Queued while connected (queueing alone never writes): the update that reads the close
    // notice runs the send step on it, which finds the link down and connects at once.
    net::NetManager::PBTranslatorPtr queued =
        net::NetManager::PBTranslator::create(kUnawaited, "", 0, 7, 0, {});
    net().ApplicationProtocolTranslator(queued);
    fake.statistics.clear();
    server.send(module_core::ID_SERVER_CLOSE_SOCKET_NOTICE,
                module_core::PBMsgServerCloseSocketNotice{});
    ASSERT_TRUE(server.waitIdle());
    server.awaitConnection();
    updateWhenReadable();
    EXPECT_NE(net().SockState(), net::NetState::State_ServerClose);
    const std::vector<Statistic> expected{{3, 0, 128, "Login_Net_Error : State_ServerClose"}};
    EXPECT_EQ(fake.statistics, expected);
    EXPECT_TRUE(fake.shownAlerts.empty());

    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].connection, 1);
    EXPECT_EQ(server.frames()[0].raw, queued->GetProtocolBytes());
    EXPECT_TRUE(net().queue().empty());
}

TEST_F(ManagerTest, ServerCloseReconnectsButOnlyTheRetryResendsTheAwaitedRequest) {
    ASSERT_TRUE(net().SendPbNetMessage(kAreaReq, itemUse(9), kAreaRes));
    ASSERT_TRUE(server.waitForFrames(1));
    server.closeConnection().awaitConnection();
    ASSERT_TRUE(updateUntil([&] { return net().SockState() == net::NetState::State_ServerClose; }));

    net().Update(kFrame);  // something is awaited: reconnect without a prompt
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    ASSERT_TRUE(server.waitUntil([&] { return server.connectionCount() == 2; }));
    for (int i = 0; i < 4; ++i) net().Update(kFrame);
    EXPECT_EQ(server.frameCount(), 1u);
    EXPECT_TRUE(fake.shownAlerts.empty());

    for (int i = 0; i < 30 && !fake.onScreen; ++i) net().Update(kFrame);
    ASSERT_TRUE(fake.onScreen.has_value());
    fake.pressOK();
    ASSERT_TRUE(server.waitForFrames(2));
    std::vector<testserver::ClientFrame> frames = server.frames();
    EXPECT_EQ(frames[1].connection, 1);
    EXPECT_EQ(frames[1].raw, frames[0].raw);
}

TEST_F(ManagerTest, DisconnectWhileNotConnectedChangesNothing) {
    net().Clear();
    EXPECT_EQ(net().SockState(), net::NetState::State_ClientClose);
    net().DisConnect(net::NetState::State_ServerClose);
    EXPECT_EQ(net().SockState(), net::NetState::State_ClientClose);
}

}  // namespace
}  // namespace nettest

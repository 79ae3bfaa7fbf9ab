// Connecting: queueing while the connect is pending, the connect time-out and its prompt, a
// refused port with and without an awaited request, and the connect-failed prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "net_fixture.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "stalled_port.h"
#include "testing/http/loopback_server.h"

namespace nettest {
namespace {

class RecordingHandler : public core::IMsgHandler {
public:
    void HandleMessage(int32_t msgID, const core::BundlePtr&) override { ids.push_back(msgID); }
    std::vector<int32_t> ids;
};

using ConnectionTest = NetTest;

// The ids of this process's threads.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
    return ids;
}

// The connect completes on the worker thread whenever the loopback handshake is done, which may
// be before the second request is handed over: then that call already finds the connection up
// and sends the head of the queue. Either way the requests go out in the order they were handed
// over, one each call or update, and the queue drains.
TEST_F(ConnectionTest, RequestsHandedOverWhileConnectingGoOutInOrderOnePerUpdate) {
    server.awaitConnection();
    net().chooseIP = "127.0.0.1";
    net().choosePort = server.port();
    EXPECT_FALSE(net().SendPbNetMessage(kUnawaited, itemUse(1)));  // starts the connect
    // Connecting, or already connected when the handshake beat this line.
    const net::NetState afterFirst = net().SockState();
    EXPECT_TRUE(afterFirst == net::NetState::State_TryConnecting ||
                afterFirst == net::NetState::State_Connected)
        << static_cast<int>(afterFirst);
    EXPECT_TRUE(net().isLoadingNet());
    EXPECT_EQ(net().queue().size(), 1u);
    const bool stillConnecting = net().SockState() == net::NetState::State_TryConnecting;
    const bool sentAtOnce = net().SendPbNetMessage(kUnawaited, itemUse(2));
    if (stillConnecting && !sentAtOnce &&
        log.contains("socket's status is try connecting, pls wait for the result.")) {
        EXPECT_EQ(net().queue().size(), 2u);  // both wait for the connection
    } else {
        EXPECT_EQ(net().queue().size(), 1u);  // the first went out, the second waits
    }
    // The resolved address is information, not an error.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Host : 127.0.0.1")) << log.text();
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Family : InterNetwork")) << log.text();
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Host : ")) << log.text();

    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    for (std::size_t left = net().queue().size(); left > 0; --left) {
        net().Update(kFrame);
        EXPECT_EQ(net().queue().size(), left - 1) << "one request an update";
    }
    EXPECT_TRUE(net().queue().empty());
    ASSERT_TRUE(server.waitForFrames(2));
    std::vector<testserver::ClientFrame> frames = server.frames();
    EXPECT_EQ(frames[0].as<module_hero::PBMsgUsePropsInfoReq>()->pack_pos(), 1);
    EXPECT_EQ(frames[1].as<module_hero::PBMsgUsePropsInfoReq>()->pack_pos(), 2);
    net().Update(kFrame);
    EXPECT_FALSE(net().isLoadingNet());
}

TEST_F(ConnectionTest, ConnectTimeOutRaisesTheReconnectPrompt) {
    StalledPort stalled;
    net::AsyncSocket::setConnectTimeOut(1.0);
    net().chooseIP = "127.0.0.1";
    net().choosePort = stalled.port();
    EXPECT_FALSE(net().SendPbNetMessage(kUnawaited, itemUse(1)));
    for (int i = 0; i < 4; ++i) {  // reConnectTimer 0.25 .. 1.0: not beyond the time-out
        net().Update(kFrame);
        ASSERT_EQ(net().SockState(), net::NetState::State_TryConnecting);
        EXPECT_TRUE(net().isLoadingNet());
    }
    net().Update(kFrame);
    EXPECT_EQ(net().SockState(), net::NetState::NS_Null);
    EXPECT_TRUE(log.contains("connecting timeout"));
    EXPECT_FALSE(net().isLoadingNet());
    ASSERT_EQ(fake.shownAlerts.size(), 1u);
    EXPECT_EQ(fake.shownAlerts[0].content, "NS_Null");
    EXPECT_EQ(fake.shownAlerts[0].labelOK, "Common_Reconnect");
    EXPECT_EQ(fake.shownAlerts[0].labelCancel, "Label_Logout");

    // Declined: no automatic reconnect for the queued request.
    fake.pressClose();
    EXPECT_TRUE(net().stopRetry());
    for (int i = 0; i < 4; ++i) net().Update(kFrame);
    EXPECT_EQ(net().SockState(), net::NetState::NS_Null);
    EXPECT_EQ(net().queue().size(), 1u);
}

TEST_F(ConnectionTest, OkOfTheReconnectPromptPostsServerErrorAndConnects) {
    StalledPort stalled;
    net::AsyncSocket::setConnectTimeOut(0.5);
    net().chooseIP = "127.0.0.1";
    net().choosePort = stalled.port();
    net().SendPbNetMessage(kUnawaited, itemUse(1));
    for (int i = 0; i < 3; ++i) net().Update(kFrame);
    ASSERT_TRUE(fake.onScreen.has_value());

    RecordingHandler handler;
    core::MsgManager::Instance().AddMsgHandler(core::MsgID::ON_SERVER_ERROR, &handler);
    server.awaitConnection();
    net().choosePort = server.port();
    fake.pressOK();
    EXPECT_EQ(handler.ids, std::vector<int32_t>{core::MsgID::ON_SERVER_ERROR});
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    EXPECT_TRUE(server.waitForFrames(1));
    core::MsgManager::Instance().RemoveMsgHandler(&handler);
}

TEST_F(ConnectionTest, AwaitedRequestRetriesARefusedPortEveryUpdateWithoutPrompt) {
    httptest::RefusingPort refused;
    net().chooseIP = "127.0.0.1";
    net().choosePort = refused.port();
    const std::set<std::string> before = threadIds();
    net().SendPbNetMessage(5123, itemUse(1), 5124);
    constexpr int kUpdates = 6;
    // Every attempt runs on the one connect worker: a single thread beyond those there were.
    std::set<std::string> added;
    for (int i = 0; i < kUpdates; ++i) {
        ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
        ASSERT_EQ(net().SockState(), net::NetState::State_ConnectFailed);
        for (const std::string& id : threadIds()) {
            if (!before.contains(id)) added.insert(id);
        }
        net().Update(kFrame);
    }
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(log.count("Trying connect the server  127.0.0.1"), kUpdates + 1);
    EXPECT_TRUE(fake.shownAlerts.empty());
    EXPECT_EQ(net().queue().size(), 1u);
}

TEST_F(ConnectionTest, ConnectFailedPromptDropsUnawaitedRequestsWhenDeclined) {
    httptest::RefusingPort refused;
    net().chooseIP = "127.0.0.1";
    net().choosePort = refused.port();
    net().SendPbNetMessage(kUnawaited, itemUse(1));
    net().SendPbNetMessage(kUnawaited, itemUse(2));
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    ASSERT_EQ(net().SockState(), net::NetState::State_ConnectFailed);

    // Not while another alert is up; in the first update after it is gone.
    fake.onScreen = net::AlertRequest{};
    net().Update(kFrame);
    EXPECT_TRUE(fake.shownAlerts.empty());
    fake.onScreen.reset();
    net().Update(kFrame);
    ASSERT_EQ(fake.shownAlerts.size(), 1u);
    EXPECT_EQ(fake.shownAlerts[0].content, "State_ConnectFailed");
    EXPECT_EQ(fake.shownAlerts[0].labelOK, "Common_Reconnect");

    fake.pressClose();
    EXPECT_EQ(net().SockState(), net::NetState::NS_Null);
    EXPECT_TRUE(net().stopRetry());
    EXPECT_TRUE(net().queue().empty());
}

TEST_F(ConnectionTest, ConnectFailedPromptKeepsTheQueueWhenARequestInItAwaitsAReply) {
    httptest::RefusingPort refused;
    net().chooseIP = "127.0.0.1";
    net().choosePort = refused.port();
    net().SendPbNetMessage(kUnawaited, itemUse(1));
    // Queued behind the head, so it is not the awaited request yet.
    net().SendPbNetMessage(5123, itemUse(2), 5124);
    ASSERT_EQ(net().awaited(), nullptr);
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(fake.onScreen.has_value());
    fake.pressClose();
    EXPECT_EQ(net().queue().size(), 2u);
}

TEST_F(ConnectionTest, OkOfTheConnectFailedPromptConnectsAgainAndLiftsTheStop) {
    httptest::RefusingPort refused;
    net().chooseIP = "127.0.0.1";
    net().choosePort = refused.port();
    net().SendPbNetMessage(kUnawaited, itemUse(1));
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    fake.pressClose();  // declined once: the stop is set
    ASSERT_TRUE(net().stopRetry());

    net().SendPbNetMessage(kUnawaited, itemUse(2));  // the send step connects anyway
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(fake.onScreen.has_value());
    server.awaitConnection();
    net().choosePort = server.port();
    fake.pressOK();
    EXPECT_FALSE(net().stopRetry());
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].as<module_hero::PBMsgUsePropsInfoReq>()->pack_pos(), 2);
}

TEST_F(ConnectionTest, ClearAbandonsAPendingConnect) {
    StalledPort stalled;
    net().chooseIP = "127.0.0.1";
    net().choosePort = stalled.port();
    net().SendPbNetMessage(kUnawaited, itemUse(1));
    ASSERT_EQ(net().SockState(), net::NetState::State_TryConnecting);
    net().Clear();
    EXPECT_EQ(net().SockState(), net::NetState::State_ClientClose);
    EXPECT_TRUE(net().queue().empty());
    // The next server is connected afresh.
    server.awaitConnection();
    net().choosePort = server.port();
    net().SendPbNetMessage(kUnawaited, itemUse(2));
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Update(kFrame);
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].as<module_hero::PBMsgUsePropsInfoReq>()->pack_pos(), 2);
}

TEST_F(ConnectionTest, ConnectWithoutAChosenHostDoesNothing) {
    EXPECT_FALSE(net().Connect());
    EXPECT_EQ(net().SockState(), net::NetState::NS_Null);
    EXPECT_TRUE(fake.statistics.empty());
}

TEST_F(ConnectionTest, ConnectReportsTheStateItLeaves) {
    httptest::RefusingPort refused;
    net().chooseIP = "127.0.0.1";
    net().choosePort = refused.port();
    net().Connect();
    ASSERT_TRUE(net().socket().waitForConnect(kWaitMs));
    net().Connect();
    const std::vector<Statistic> expected{{3, 0, 117, "Login_Net_Error : NS_Null"},
                                          {3, 0, 120, "Login_Net_Error : State_ConnectFailed"}};
    EXPECT_EQ(fake.statistics, expected);
}

}  // namespace
}  // namespace nettest

// The login request against the test server: its field table, the status and spinner set on the
// first press while the connection is still opening, the time-out armed when the frame is
// written and acting only while logging in, and the refusal of ids that are not numbers.
#include <gtest/gtest.h>

#include <atomic>

#include "app/login/login_request.h"
#include "app_fixture.h"
#include "core/msg_id.h"
#include "net/net_game_request.h"
#include "protocol/module_core.pb.h"
#include "testing/server/scripts.h"

namespace apptest {
namespace {

class LoginRequestTest : public AppTest {
protected:
    LoginRequestTest() {
        app::installSessionHandlers();
        // The limit is given in seconds; the first test finds it again as 30000 ms in the timer's
        // target.
        net::NetGameRequest::setLoginTimeOut(30);
        core::TimeUtil::setClockSource({[this] { return nowMs.load(); },
                                        [this] { return nowMs.load() * 1'000'000; }});
        // Starts the client's UTC time from the same value the clock source returns, so both agree
        // from the first frame.
        core::TimeUtil::init(nowMs.load());
        // One setting feeds two request fields: serverid as the text "3001" and eratingid as the
        // number 3001.
        platform::PlatFormInterface::Instance().setServerId(3001);
        net().chooseIP = "127.0.0.1";
        net().choosePort = server.port();
    }
    // The clock source captures this fixture. It is removed here, before nowMs and the base
    // fixture are destroyed, or a later time query would read a dead object.
    ~LoginRequestTest() override { core::TimeUtil::resetClockSource(); }

    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
};

TEST_F(LoginRequestTest, FirstPressWhileConnectingSendsTheFieldTableAndArmsTheTimeOut) {
    // The application state is global, and the request repeats this name in last_username, so it
    // is emptied for the check below.
    app::appState().last_username = "";
    server.awaitConnection().expect(module_core::ID_LOGIN_INFO_REQ);
    ASSERT_TRUE(app::LoginRequest::Login("u-42", "tok-secret", 0));
    // Handed over (queued when the connect is still under way), and already logging in with the login spinner up.
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::Logining);
    // waitorFlag() is a set of bits, one for each kind of waiter, so only the login bit is tested.
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, net::NetManager::kLoginWaiter);

    // The connection opens in real time while the client's clock stands still, so it is awaited
    // before frames are run.
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil([this] { return server.frameCount() >= 1; }));
    // The meter is looked up only after the server has the frame, because writing the frame is
    // what arms it.
    const auto* timer = core::QMTime::GetTimeMeter("LoginTimeOut");
    ASSERT_NE(timer, nullptr);
    // An exact comparison works because nowMs has not moved since the timer was set.
    EXPECT_EQ(timer->targetTime, core::TimeUtil::getUTCTimeNow() + 30000);

    auto frames = server.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].sessionId, 0u);
    auto req = frames[0].as<module_core::PBMsgLoginInfoReq>();
    ASSERT_TRUE(req);
    EXPECT_EQ(req->username(), "u-42");
    // The credential travels in the token field; passwd stays empty.
    EXPECT_EQ(req->passwd(), "");
    EXPECT_EQ(req->gameid(), 70u);
    EXPECT_EQ(req->serverid(), "3001");
    EXPECT_EQ(req->eratingid(), 3001u);
    EXPECT_EQ(req->os(), "Android");
    EXPECT_EQ(req->client_type(), 2);
    EXPECT_EQ(req->token(), "tok-secret");
    EXPECT_EQ(req->cp_id(), "RB-QMR");
    EXPECT_EQ(req->sdk(), "1.0");
    EXPECT_EQ(req->is_gm(), 0);
    EXPECT_EQ(req->last_username(), "");
    EXPECT_EQ(req->last_userid(), 0);
    // Only the field's presence is required, whatever its value; the fields in the next check must
    // not be set at all.
    EXPECT_TRUE(req->has_palt_code());
    EXPECT_FALSE(req->has_identityid() || req->has_hardware_sin1() || req->has_hardware_sin2() ||
                 req->has_unix_time() || req->has_uid() || req->has_idcode() ||
                 req->has_adult() || req->has_ldid());
    EXPECT_FALSE(log.contains("tok-secret")) << log.text();
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(LoginRequestTest, RoleBaseEndsTheLoginAndTheLateTimerDoesNothing) {
    testserver::LoginScript script;
    server.awaitConnection();
    testserver::addLoginSteps(server, script);
    ASSERT_TRUE(app::LoginRequest::Login("u-42", "t", 0));
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil([] { return app::appState().g_isLogin == app::EMLoginStatus::LoginOn; }));
    // A successful login removes the timer and clears its waiter bit.
    EXPECT_EQ(core::QMTime::GetTimeMeter("LoginTimeOut"), nullptr);
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);
    // Calls the handler directly, as a timer that fired too late would. The status is LoginOn by
    // now, so no alert may appear.
    app::LoginRequest::loginTimedOut();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(LoginRequestTest, SilenceGivesTheTimeOutAlertAndClosesTheConnection) {
    server.awaitConnection().expect(module_core::ID_LOGIN_INFO_REQ);
    ASSERT_TRUE(app::LoginRequest::Login("u-42", "t", 0));
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil([] { return core::QMTime::GetTimeMeter("LoginTimeOut") != nullptr; }));
    // The limit is 30000 ms, so 30001 is just past it, and the single step that follows must fire
    // the timer.
    nowMs += 30001;
    world.step(0.016);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], core::LanguageUtil::Get("State_DisconTimeout"));
    // The time-out leaves the status at Logining, but it removes the spinner, drops the connection
    // and empties the send queue.
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::Logining) << "status unchanged";
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);
    EXPECT_NE(net().SockState(), net::NetState::State_Connected);
    EXPECT_TRUE(net().queue().empty());
}

TEST_F(LoginRequestTest, ARefusalWhileLoggingInEndsTheLoginAndTheTimerDoesNothing) {
    module_core::PBMsgCommonErrorCode refusal;
    refusal.set_err_code(-2001);
    server.awaitConnection()
        .expect(module_core::ID_LOGIN_INFO_REQ)
        .send(module_core::ID_ERR_CODE_NOTICE, refusal);
    // The recorder is created before the login, so the error message cannot pass unseen.
    BusRecorder bus({core::MsgID::ON_SERVER_ERROR});
    ASSERT_TRUE(app::LoginRequest::Login("u-42", "t", 0));
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    // A refusal sets the status to Logout, which is also what keeps the late time-out below from
    // raising an alert.
    ASSERT_TRUE(updateUntil([] { return app::appState().g_isLogin == app::EMLoginStatus::Logout; }));
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);
    EXPECT_EQ(bus.received, std::vector<int32_t>{core::MsgID::ON_SERVER_ERROR});
    app::LoginRequest::loginTimedOut();
    EXPECT_TRUE(alerts.empty()) << "the time-out acts only while logging in";
}

TEST_F(LoginRequestTest, IdsThatAreNotNumbersSendNothing) {
    // In turn: empty, signed, with a leading space, one more than 32 bits hold, and with a
    // trailing letter. The whole text must be digits and fit; a valid beginning is not enough.
    for (const char* bad : {"", "-1", " 12", "4294967296", "12a"}) {
        std::uint32_t out = 0;
        EXPECT_FALSE(app::parseUnsignedDecimal(bad, out)) << bad;
    }
    std::uint32_t out = 0;
    // 4294967295 is 2^32 - 1, the largest value that fits, so the limit itself is accepted.
    EXPECT_TRUE(app::parseUnsignedDecimal("4294967295", out));
    EXPECT_EQ(out, 4294967295u);

}

}  // namespace
}  // namespace apptest

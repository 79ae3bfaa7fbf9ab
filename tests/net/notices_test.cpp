// The core notices: the error notice by alert type with its statistics, the session end of
// -1811, the refusal during login, the server's close notice, and the time verification.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "net/net_game_receive.h"
#include "net/net_game_request.h"
#include "net/wire_frame.h"
#include "net_fixture.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/wire.h"
#include "testing/server/scripts.h"

namespace nettest {
namespace {

using module_core::PBMsgCommonErrorCode;

// Subscribes itself to the bus for the ids it is given and keeps what arrives in order, so that a
// test can compare the whole sequence with an expected list. Error messages also leave their code
// in errorCodes.
class BusRecorder : public core::IMsgHandler {
public:
    explicit BusRecorder(std::vector<int32_t> ids) : m_ids(std::move(ids)) {
        for (int32_t id : m_ids) core::MsgManager::Instance().AddMsgHandler(id, this);
    }
    ~BusRecorder() override {
        // A manager that is already gone holds no subscription to remove.
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override {
        received.push_back(msgID);
        // The bundle may be null or lack an "error" value, so errorCodes can be shorter than
        // received.
        if (msgID == core::MsgID::ON_SERVER_ERROR && bundle) {
            auto notice = bundle->getValue<std::shared_ptr<PBMsgCommonErrorCode>>("error");
            if (notice) errorCodes.push_back(notice->err_code());
        }
    }
    std::vector<int32_t> received;
    std::vector<int> errorCodes;

private:
    std::vector<int32_t> m_ids;
};

// The base class resets the services before bus subscribes, and bus is destroyed before the base
// class resets them again, so its subscriptions live within a single test.
class NoticeTest : public NetTest {
protected:
    // Hands a notice to the registered decoder, as a frame of it would.
    void dispatch(protocol::MessageId id, const google::protobuf::Message& message) {
        // The encoded body goes straight to the decoder, with no frame header and no socket in
        // between. The ASSERTs leave this helper only; the calling test goes on after such a
        // failure.
        std::optional<std::string> body = protocol::encode(message, id);
        ASSERT_TRUE(body.has_value());
        ASSERT_TRUE(net().protocolAnalyticals().at(id)->AnalyzingContext(*body));
    }

    void errorNotice(int code) {
        PBMsgCommonErrorCode notice;
        notice.set_err_code(code);
        // Handling is synchronous: once this returns, the toasts, alerts, bus messages and
        // recorded calls of the notice can be checked.
        dispatch(module_core::ID_ERR_CODE_NOTICE, notice);
    }

    // An awaited request, queued without a connection, so that its end can be seen.
    void awaitSomething() {
        // The third argument names the reply to wait for, and that is what makes awaited()
        // non-null. Sends without it are queued but await nothing.
        net().SendPbNetMessage(5123, module_core::PBMsgTimeVerifyReq{}, 5124);
        ASSERT_NE(net().awaited(), nullptr);
    }

    // Messages with other ids do not show up in received, so the expected lists cover just these
    // three.
    BusRecorder bus{{core::MsgID::ON_SERVER_ERROR, core::MsgID::BATTLE_NO_ELITE_TIMES,
                     core::MsgID::FAIRTEMPLE_ACTIVE_RESETDICE}};
};

// The body of a queued request frame, decoded into body, when the frame carries id.
bool sentBody(const net::NetManager::PBTranslator& frame, protocol::MessageId id,
              google::protobuf::Message& body) {
    const std::string& bytes = frame.GetProtocolBytes();
    // The size check must come before substr, which throws when the offset lies beyond the end. A
    // frame of exactly the header size passes and gives an empty body.
    if (frame.GetProtocolId() != id || bytes.size() < net::kRequestHeaderSize) return false;
    return protocol::decodeInto(body, std::string_view(bytes).substr(net::kRequestHeaderSize));
}

// One row of the alert type table: the type of the error record and everything the notice should
// cause. The lists are compared whole and in order, so an extra toast, message or call fails the
// row as well.
struct TypeCase {
    const char* name;
    int alertType;
    std::vector<std::string> toasts;
    std::string alertContent;  // empty: no alert
    std::vector<int32_t> messages;
    std::vector<std::string> calls;
};

// Goes through the alert types with one error code, changing just the type in its record. Type -1,
// for example, fills the format "{0}: {1}" with the record's two texts and toasts "Title:
// Content", while -2 toasts "Content" alone. Types -6 and -7 ignore the record's texts and show a
// fixed entry of the text table. Whatever the type, even one with no action such as -4 or 5, the
// wait ends and the screens are told.
TEST_F(NoticeTest, ErrorNoticeActsByTheRecordsAlertType) {
    // The general error message comes last: types -6 and -11 send their own message before it.
    const int32_t kError = core::MsgID::ON_SERVER_ERROR;
    const std::vector<TypeCase> cases = {
        {"Common", -1, {"Title: Content"}, "", {kError}, {}},
        {"CommonNoTitle", -2, {"Content"}, "", {kError}, {}},
        {"FatalNoTitle", -3, {"Content"}, "", {kError}, {}},
        {"unnamed -4", -4, {}, "", {kError}, {}},
        {"LoseEfficacy", -5, {}, "Content", {kError}, {"clearGuide", "clearStory", "showAlert"}},
        {"InsufficientGold",
         -6,
         {},
         "DrawCard_NotEnough_Diamond",
         {core::MsgID::FAIRTEMPLE_ACTIVE_RESETDICE, kError},
         {"showAlert"}},
        {"InsufficientSilver", -7, {}, "Common_Error_TongQian", {kError}, {"showAlert"}},
        {"InsufficientEndurance", -8, {}, "", {kError}, {}},
        {"InsufficientEnergy", -9, {}, "", {kError}, {"showAddEnergy"}},
        {"BagOverflow", -10, {}, "Content", {kError}, {"showAlert"}},
        {"NoEliteTimes", -11, {}, "", {core::MsgID::BATTLE_NO_ELITE_TIMES, kError}, {}},
        {"GuildMatchAlter", -12, {}, "Content", {kError}, {"showAlert"}},
        {"positive", 5, {}, "", {kError}, {}},
        {"below -12", -13, {}, "", {kError}, {}},
    };
    constexpr int kCode = -3001;
    for (const TypeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new fake drops the toasts, alert and calls of the row before. It has to be installed
        // again before the notice arrives.
        fake = FakeServices{};
        fake.install();
        fake.errorTable[kCode] = {kCode, tc.alertType, "Title", "Content"};
        bus.received.clear();
        // Both an awaited request and the loading display are set up here, so that the checks
        // below prove that the notice ended them.
        awaitSomething();
        net().EnableLoadingNet(0);

        errorNotice(kCode);

        std::vector<std::string> toasts;
        for (const auto& [text, length] : fake.toasts) toasts.push_back(text);
        EXPECT_EQ(toasts, tc.toasts);
        // With no alert on screen this compares an empty text, which is how a row says that it
        // expects none.
        EXPECT_EQ(fake.onScreen ? fake.onScreen->content : "", tc.alertContent);
        EXPECT_EQ(bus.received, tc.messages);
        EXPECT_EQ(fake.calls, tc.calls);
        EXPECT_EQ(net().awaited(), nullptr);
        EXPECT_FALSE(net().isLoadingNet());
        EXPECT_EQ(bus.errorCodes.back(), kCode);
        // The manager is shared by the rows, so what this one left in it must go before the next
        // begins.
        net().Clear();
    }
}

TEST_F(NoticeTest, FatalErrorClearsTheQueue) {
    fake.errorTable[-3002] = {-3002, -3, "", "Fatal"};
    // With no connection the request stays in the queue, where the fatal notice must remove it.
    net().SendPbNetMessage(2080, module_core::PBMsgTimeVerifyReq{});
    ASSERT_EQ(net().queue().size(), 1u);
    errorNotice(-3002);
    EXPECT_TRUE(net().queue().empty());
    EXPECT_TRUE(log.contains("mProtocolTranslators.Clear"));
}

// Presses both buttons of the -6 and -10 prompts and OK of the -7 prompt. Nothing is connected, so
// the requests pile up in the queue and its size counts them: 1 after the charge page, 2 after the
// bag purchase, 3 after the money goods. The cancel buttons open a popup and add no request.
TEST_F(NoticeTest, AlertButtonsOfTheBuyPrompts) {
    // The record's texts are empty, as this type takes its wording from the text table.
    fake.errorTable[-3003] = {-3003, -6, "", ""};
    errorNotice(-3003);
    ASSERT_TRUE(fake.onScreen.has_value());
    EXPECT_EQ(fake.onScreen->labelOK, "Alert_Chongzhi");
    EXPECT_EQ(fake.onScreen->labelCancel, "Alert_toGet");
    EXPECT_EQ(fake.onScreen->mode, net::AlertMode::None);
    EXPECT_TRUE(fake.onScreen->focusOK);
    fake.pressOK();
    ASSERT_EQ(net().queue().size(), 1u);
    EXPECT_EQ(net().queue().front()->GetProtocolId(), 12033);  // the charge page

    // OK took the first prompt down, so the same notice can raise it again for the cancel button.
    errorNotice(-3003);
    fake.pressCancel();
    EXPECT_EQ(fake.popups, std::vector<std::string>{"panels/ItemCollectPopup"});

    fake.errorTable[-3004] = {-3004, -10, "Full", "Bag is full"};
    errorNotice(-3004);
    EXPECT_EQ(fake.onScreen->title, "Full");
    EXPECT_EQ(fake.onScreen->labelOK, "Bag_Buy");
    EXPECT_EQ(fake.onScreen->labelCancel, "Hero_toBag");
    fake.pressCancel();
    EXPECT_EQ(fake.popups.back(), "panels/PackPopup");
    errorNotice(-3004);
    fake.pressOK();
    ASSERT_EQ(net().queue().size(), 2u);
    module_shop::PBMsgBuyPackGoodsConsumeGetReq bagRequest;
    ASSERT_TRUE(
        sentBody(*net().queue().back(), module_shop::ID_GET_PACK_GOODS_CONSUME_REQ, bagRequest));
    EXPECT_EQ(bagRequest.shop_type(), 8u);  // the player pack
    // Zero means that no reply is awaited, so a missing answer cannot hold up the player.
    EXPECT_EQ(net().queue().back()->ReceiveId, 0);

    fake.errorTable[-3005] = {-3005, -7, "", ""};
    errorNotice(-3005);
    EXPECT_EQ(fake.onScreen->labelOK, "Hero_EvolutiontoZC");
    fake.pressOK();
    EXPECT_EQ(fake.calls.back(), "setChangeCatPanel 1");
    ASSERT_EQ(net().queue().size(), 3u);
    module_shop::PBMsgMoneyGoodsConsumeGet moneyRequest;
    ASSERT_TRUE(
        sentBody(*net().queue().back(), module_shop::ID_GET_MONEY_GOODS_CONSUME, moneyRequest));
    EXPECT_EQ(net().queue().back()->ReceiveId, 0);
    // Checked last so that it covers the requests of the three prompts together.
    EXPECT_FALSE(log.contains("cannot be built"));
}

TEST_F(NoticeTest, LoseEfficacyEndsTheSessionOnOk) {
    fake.errorTable[-3006] = {-3006, -5, "", "Session over"};
    errorNotice(-3006);
    ASSERT_TRUE(fake.onScreen.has_value());
    // There is no way to decline: the alert offers OK alone, and the return to the login hangs on
    // it.
    EXPECT_FALSE(fake.onScreen->containsCancel);
    EXPECT_EQ(fake.onScreen->mode, net::AlertMode::None);
    fake.pressOK();
    EXPECT_EQ(fake.loginPanels, std::vector<net::LoginFrom>{net::LoginFrom::Disconnect});
    // The player's data is cleared in the last call but one. Indexing back from the end is valid
    // here because showing the alert has already recorded calls.
    EXPECT_EQ(fake.calls.end()[-2], "clearDataByLogout");
}

TEST_F(NoticeTest, LoseEfficacyBehindAnotherAlertWaitsForIt) {
    fake.errorTable[-3006] = {-3006, -5, "", "Session over"};
    // An empty request stands for any alert that already occupies the screen.
    fake.onScreen = net::AlertRequest{};
    errorNotice(-3006);
    // The session end must be neither dropped nor shown over the other alert, since its OK button
    // is the way back to the login.
    EXPECT_EQ(fake.droppedAlerts, 0);
    ASSERT_EQ(fake.queuedAlerts.size(), 1u);
    fake.pressOK();  // the other alert goes, the session end comes up
    ASSERT_TRUE(fake.onScreen.has_value());
    EXPECT_EQ(fake.onScreen->content, "Session over");
}

TEST_F(NoticeTest, SessionEndCodeWithoutATableRow) {
    fake.statistics.clear();
    errorNotice(-1811);
    // The platform event carries the magnitude of the code, 1811 for -1811. The order of the two
    // events counts, as the vectors are compared element by element.
    const std::vector<Statistic> expected{{7, 0, 1811, "Platform Error"},
                                          {3, 0, 16, "Script_NetGameReceive_1811"}};
    // -1811 has no description of its own: the platform event, then the login failure step.
    EXPECT_EQ(fake.statistics, expected);
    // The platform logout comes before anything else, the alert included.
    EXPECT_EQ(fake.calls.front(), "platformLogOut");
    ASSERT_TRUE(fake.onScreen.has_value());
    EXPECT_EQ(fake.onScreen->content, "Game_Login_Error");
    EXPECT_EQ(fake.onScreen->title, "");
}

// A request refused because the server no longer knows its session (the session expired, or
// the server kept none over a dropped connection) ends the session as -1811 does, whatever
// the error table says; the refusals of the requests still going out raise one prompt only.
TEST_F(NoticeTest, ALostSessionReturnsToTheLoginWithOnePrompt) {
    // With no row the error table stays empty and the alert falls back to a fixed text; with a row
    // its content is used, but its alert type is not.
    struct Case {
        const char* name;
        int code;
        std::optional<net::ErrorRecord> row;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"-10000 without a table row", -10000, std::nullopt, "State_ConLoseEfficacy"},
        {"-9000 without a table row", -9000, std::nullopt, "State_ConLoseEfficacy"},
        {"-10000 with a toast row", -10000, net::ErrorRecord{-10000, -2, "", "Log in again"},
         "Log in again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake = FakeServices{};
        if (c.row) fake.errorTable[c.code] = *c.row;
        fake.install();
        bus.received.clear();
        awaitSomething();

        // Stands for several requests that were under way when the session was lost.
        for (int i = 0; i < 3; ++i) errorNotice(c.code);

        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "showAlert"), 1);
        // The repeats are swallowed, not queued. A queued prompt would come up after OK and ask
        // the player a second time.
        EXPECT_TRUE(fake.queuedAlerts.empty());
        // Type -2 would normally toast its content; for these codes the session end takes its
        // place.
        EXPECT_TRUE(fake.toasts.empty());
        ASSERT_TRUE(fake.onScreen.has_value());
        EXPECT_EQ(fake.onScreen->content, c.content);
        EXPECT_FALSE(fake.onScreen->containsCancel);
        EXPECT_EQ(bus.received.size(), 3u) << "the screens hear of every refusal";
        EXPECT_EQ(net().awaited(), nullptr);
        fake.pressOK();
        EXPECT_EQ(fake.loginPanels, std::vector<net::LoginFrom>{net::LoginFrom::Disconnect});
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "clearDataByLogout"), 1);

        // A session lost again later asks again.
        errorNotice(c.code);
        // The count is 2 because the calls of the first prompt are still recorded. Pressing OK
        // must have ended the suppression of repeats, or it would stay at 1.
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "showAlert"), 2);
        fake.pressOK();
        EXPECT_EQ(fake.loginPanels.size(), 2u);
        net().Clear();
    }
}

// Type -5 would raise an alert by itself. The login status has to change first, so that the alert
// does not come up while the client still counts as logging in.
TEST_F(NoticeTest, RefusalDuringLoginEndsTheLoginBeforeAnyAlert) {
    fake.loginStatus = net::LoginStatus::Logining;
    net().EnableLoadingNet(net::NetManager::kLoginWaiter);
    fake.errorTable[-2001] = {-2001, -5, "", "Bad name"};
    errorNotice(-2001);
    EXPECT_EQ(fake.loginStatus, net::LoginStatus::Logout);
    // The waiter is a bit in a set of flags, so just that bit is tested.
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);
    EXPECT_FALSE(net().isLoadingNet());
    // Also guards front() below, which is undefined on an empty list.
    ASSERT_GE(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls.front(), "setLoginStatus");
}

TEST_F(NoticeTest, UnknownCodeStillEndsTheWaitAndTellsTheScreens) {
    awaitSomething();
    errorNotice(-99999);
    // With no row in the error table the toast is built from the code itself, so the player still
    // has a number to report.
    ASSERT_EQ(fake.toasts.size(), 1u);
    EXPECT_EQ(fake.toasts[0].first, "unknown error : -99999");
    EXPECT_EQ(fake.toasts[0].second, net::ToastLength::Long);
    EXPECT_EQ(bus.received, std::vector<int32_t>{core::MsgID::ON_SERVER_ERROR});
    EXPECT_EQ(net().awaited(), nullptr);
    EXPECT_TRUE(fake.statistics.empty());  // beyond 8000: no event
}

// Calls the statistics function directly, without a notice. The cases sit on the edges of its
// ranges: -2008 gets the general platform event while its neighbour -2009 has a named one, -8000
// is the last code with the general event, and -10003 is named although it lies beyond that range,
// unlike -10004.
TEST_F(NoticeTest, StatisticsOfErrorCodes) {
    struct Case {
        int code;
        std::vector<Statistic> events;
    };
    const std::vector<Case> cases = {
        {-2009, {{6, 0, 2009, "E_USER_ACCOUNT_PASS"}}},
        {-2010, {{6, 0, 2010, "E_USER_ACCOUNT_PASS"}}},
        {-1401, {{6, 0, 1401, "ERR_USER_ACCOUNT_PASSWORD_ERROR"}}},
        {-10003, {{6, 0, 10003, "ERR_SERVER_SERVICING"}}},
        {-2008, {{7, 0, 2008, "Platform Error"}}},
        {-8000, {{7, 0, 8000, "Platform Error"}}},
        {-8001, {}},
        {-10004, {}},
        // The magnitude of the smallest int does not fit an int.
        {std::numeric_limits<int>::min(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fake.statistics.clear();
        net::NetGameReceive::AddAnalysisEvent(c.code);
        EXPECT_EQ(fake.statistics, c.events);
    }
}

TEST_F(NoticeTest, TimeVerificationStopsTheTimersUntilTheAnswer) {
    server.awaitConnection();
    // The script is set up before the client connects, so the answer is ready whenever the request
    // arrives.
    testserver::answerTimeVerification(server, 1'650'000'000'000ULL);
    connect();
    EXPECT_TRUE(net().GameRequest().VerifyTime());
    // The timers stop as soon as the request is made, not when it reaches the server.
    EXPECT_FALSE(core::QMTime::isRunning());
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].raw.size(), 16u);
    EXPECT_EQ(server.frames()[0].id, 1067);
    updateWhenReadable();
    EXPECT_TRUE(core::QMTime::isRunning());
    EXPECT_TRUE(log.contains("server time base : 1650000000000"));
    // At least, not equal: the clock runs on from the base the server gave.
    EXPECT_GE(core::TimeUtil::getUTCTimeNow(), 1'650'000'000'000LL);
}

TEST_F(NoticeTest, AnswerWithServerTimeZeroStillRestartsTheTimers) {
    // Stopped by hand, so that running timers afterwards prove the restart.
    core::QMTime::Stop();
    // A message with no field set reads as server time 0, which must not be taken for a missing
    // answer.
    dispatch(module_core::ID_S2C_TIME_VERIFY_RES, module_core::PBMsgTimeVerifyRes{});
    EXPECT_TRUE(core::QMTime::isRunning());
    EXPECT_TRUE(log.contains("server time base : 0"));
}

TEST_F(NoticeTest, UnansweredVerificationLetsTheTimersRunAfterTheWaitTimeOut) {
    net().GameRequest().VerifyTime();  // queued: no connection
    EXPECT_FALSE(core::QMTime::isRunning());
    // 23 frames of 0.25 s stay just under the default time-out of 6 s. The 24th reaches it
    // exactly, and reaching it is enough.
    for (int i = 0; i < 23; ++i) net().Update(kFrame);  // 5.75 s
    EXPECT_FALSE(core::QMTime::isRunning());
    net().Update(kFrame);  // 6 s
    EXPECT_TRUE(core::QMTime::isRunning());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "time verification unanswered"));
}

TEST_F(NoticeTest, WaitsCountUnscaledTime) {
    // With the time scale at 0 the scaled clock stands still, so a wait measured on it would never
    // end.
    world.time().setTimeScale(0);
    net().GameRequest().VerifyTime();
    for (int i = 0; i < 24; ++i) {
        world.step(kFrame);
        // Called without a frame time, the update takes it from the world, which is why the world
        // is stepped first. 24 steps of 0.25 s make the 6 s of the time-out.
        net().Update();
    }
    EXPECT_TRUE(core::QMTime::isRunning());
}

TEST_F(NoticeTest, ErrorNoticeOverTheConnectionEndsTheWait) {
    server.awaitConnection();
    connect();
    awaitSomething();
    // Makes sure that there is a wait to end before the notice is sent.
    ASSERT_TRUE(net().awaited()->RequireReceive);
    PBMsgCommonErrorCode notice;
    notice.set_err_code(-99999);
    server.send(module_core::ID_ERR_CODE_NOTICE, notice);
    // The server must have finished sending before the client's single update reads the socket.
    ASSERT_TRUE(server.waitIdle());
    updateWhenReadable();
    EXPECT_EQ(net().awaited(), nullptr);
    EXPECT_EQ(bus.errorCodes, std::vector<int>{-99999});
}

}  // namespace
}  // namespace nettest

// The facade's account life cycle through the desktop stand-in: settings, SDK start, login,
// switch, logout, exit, and answers that never come.
#include "platform_fixture.h"

#include "core/msg_id.h"
#include "platform/android_platform_state.h"
#include "platform/json_text.h"

namespace platformtest {
namespace {

using platform::PlatformUser;

// Drives the facade against a recorded Android side: calls made by the facade are kept in side,
// and its answers reach the facade only in later frames, so tests run frames() between asking and
// checking. Answers are shaped with set() or respond(), or sent directly with inject() under the
// receiver name PlatFormInterface. Effects are read from the account, callbacks, the log, service
// hooks and MsgCounter. A MsgCounter is registered by pointer and lives on the test's stack, so
// each test that adds one removes it before leaving its scope.
class MsgCounter : public core::IMsgHandler {
public:
    void HandleMessage(int32_t, const core::BundlePtr&) override { ++count; }
    int count = 0;
};

// Each odd line covers one parsing rule: blanks around '=' are dropped, an empty ShareTitle still
// yields a title, a line without '=' gives a warning, the first GameID wins over the repeated one,
// and the empty line ends reading, so DubPath stays empty.
const char* kSettings =
    "GameID = 135\nAppID=app-7\nAppKey=secret-app-key\nPlatformCode=uc\nBtnLogoutShow=x\n"
    "useSDKBackHandler=2\nShareTitle=\nVoiceServerUrl=http://voice\nbroken line\n"
    "GameID=999\nShowKeFu=kefu\n\nDubPath=after-the-empty-line\n";

TEST_F(PlatformTest, InitReadsSettingsThenRunsTheGameBeforeTheSdkStarts) {
    // The fake text must be registered under exactly the address the facade will ask for, so the
    // test computes it with the same function.
    std::string url =
        config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true);
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    engine::WebRequests::registerFakeText(url, kSettings);
    // 99 stands for "callback not run yet". A start value of 0 could not be told from the expected
    // result, which is that the callback ran while no VelaSDKInit call had been made.
    size_t initCallsWhenFinished = 99;
    facade().Init([&] { initCallsWhenFinished = side->callsTo("VelaSDKInit").size(); });
    EXPECT_EQ(facade().getVersion(), "1.3.0");  // read in the same call
    EXPECT_EQ(initCallsWhenFinished, 99u);      // the settings come in a later frame
    frames(3);
    platform::PlatFormInterface& pf = facade();
    EXPECT_EQ(initCallsWhenFinished, 0u);
    EXPECT_EQ(pf.getGameId(), "135");  // the repeated key is skipped
    EXPECT_EQ(pf.GetshowKeFu(), "kefu");
    EXPECT_EQ(pf.getDubPath(), "");  // reading stops at the empty line
    EXPECT_FALSE(pf.getBtnLogoutState());
    EXPECT_TRUE(pf.getUseSdkBackHandler());
    EXPECT_EQ(pf.getShareTitle(), "<<Quillmoor>>邀您一同宠冠六宫");
    EXPECT_EQ(pf.getShowShare(), "1#2");
    EXPECT_EQ(pf.getActivityUrl(), platform::platformServices().settings.activityUrl);
    // The game id is still known through getGameId although the lookup by key now gives nothing:
    // values needed later have to be taken over while the settings are being read.
    EXPECT_EQ(pf.getValueOfKey("GameID"), "");  // the reader is gone
    EXPECT_TRUE(pf.isTaiwanSpecial());
    EXPECT_TRUE(pf.isNeedUCPush());
    auto init = side->callsTo("VelaSDKInit");
    ASSERT_EQ(init.size(), 1u);
    // The first argument names the object that receives the answers, the same name that inject()
    // uses in the other tests.
    EXPECT_EQ(init[0].text(0), "PlatFormInterface");
    EXPECT_EQ(init[0].text(1), R"({"appId":"app-7","gameId":"135","appKey":"secret-app-key"})");
    // The key has to reach the SDK in the call above, but must not appear in the log.
    EXPECT_FALSE(log.contains("secret-app-key"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "has no '='"));
    // The SDK start was only requested so far; its answer takes further frames before the platform
    // counts as ready.
    frames(2);
    EXPECT_TRUE(pf.isPlatformInitComplete());
}

// No text is registered for the settings address, so loading fails. The failure is logged, but the
// Init callback still runs, so a game waiting for it is not left hanging.
TEST_F(PlatformTest, MissingSettingsFileLeavesGuardedKeysAtTheirDefaults) {
    bool finished = false;
    facade().Init([&] { finished = true; });
    frames(3);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "fail to load '"));
    EXPECT_EQ(facade().getGameId(), "");
    EXPECT_FALSE(facade().isTancentQQorWeiXin());
    EXPECT_EQ(facade().getShowShare(), "1#2");
}

TEST_F(PlatformTest, LoginFillsTheAccountInALaterFrameAndPostsTheMessage) {
    MsgCounter finished;
    core::MsgManager::Instance().AddMsgHandler(core::MsgID::PLATFORM_LOGIN_FINISH, &finished);
    std::vector<std::string> voiceUsers;
    // Records who is registered with the voice service. The exact one-element list checked below
    // also proves that a login registers the user once.
    platform::platformServices().registerVoiceUser =
        [&](const std::string& game, const std::string& uid, const std::string&) {
            voiceUsers.push_back(game + "/" + uid);
        };
    // The display name travels as JSON inside the extPara answer, apart from the user id and
    // token; getUserName later returns this userName.
    side->set("sdk.login.extPara", R"({"userName":"Lady Mei","userType":"guest"})");
    int callbacks = 0;
    readyFacade().logIn([&] { ++callbacks; });
    EXPECT_EQ(facade().getUser()._pfstatus, PlatformUser::pf_unconnect);  // not inside the call
    auto login = side->callsTo("VelaSDKLogin");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].text(1), R"({"loginType":"COMMON"})");
    frames(2);
    const PlatformUser& user = facade().getUser();
    EXPECT_TRUE(user.islogin());
    EXPECT_FALSE(user.isLogoutUser());
    EXPECT_EQ(user.uid, "10001");
    EXPECT_EQ(user.token, "desktop-token");
    EXPECT_EQ(facade().getUserName(), "Lady Mei");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(voiceUsers, std::vector<std::string>{"qmr/10001"});
    // The token is kept in the account but must stay out of the log.
    EXPECT_FALSE(log.contains("desktop-token"));

    // A second success while connected changes nothing.
    side->inject(
        {"PlatFormInterface", "onLoginFinish", R"({"code":"1","userId":"2","token":"t"})"});
    frames(2);
    EXPECT_EQ(facade().getUser().uid, "10001");
    EXPECT_EQ(finished.count, 1);
    // The counter is a local variable; without this the message manager would keep a pointer to it
    // after the test returns.
    core::MsgManager::Instance().RemoveMsgHandler(&finished);
}

TEST_F(PlatformTest, UnsuccessfulLoginAnswersLeaveTheAccountUnconnected) {
    struct Case {
        const char* name;
        const char* answer;
        const char* text;
        // Expected isLogoutUser() after the answer. In these cases a finish answer without a
        // usable success code leaves it false, while failing, cancelling and leaving set it.
        bool logoutFlag;
        // How often the pending logout callback runs. Only cancelling and leaving call it; a
        // failed login does not.
        int logoutCallbacks;
    };
    const Case cases[] = {
        {"code 0", "onLoginFinish", R"({"code":"0","userId":"1","token":"t"})", false, 0},
        {"no code", "onloginFinish", R"({"userId":"1"})", false, 0},
        {"code not a number", "onLoginFinish", R"({"code":"one"})", false, 0},
        {"failed", "onLoginFailed", "whatever", true, 0},
        {"cancelled", "onLoginCancel", "", true, 1},
        {"left", "onLeaveLoginPlatform", "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a new facade. The old object is destroyed at once and the service
        // pointer cleared, so that readyFacade() does not go on with the account state of the
        // round before.
        if (auto* old = platform::PlatFormInterface::existing())
            engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        MsgCounter finished;
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::PLATFORM_LOGIN_FINISH, &finished);
        int logoutCallbacks = 0;
        readyFacade();
        // Gives VelaSDKLogout an empty reply, so the logOut below stays unanswered and its
        // callback pending. A callback counted later can then only come from the injected login
        // answer.
        side->respond(platform::kSdkBridgeClass, "VelaSDKLogout", [](const platform::AndroidCall&) {
            return platform::DesktopAndroidSide::Reply{};
        });
        facade().logOut([&] { ++logoutCallbacks; });
        // Forces the connecting state, so that finding pf_unconnect at the end proves the answer
        // was handled and is not just the starting value.
        facade().getUser()._pfstatus = PlatformUser::pf_connecting;
        side->inject({"PlatFormInterface", c.answer, c.text});
        side->inject({"PlatFormInterface", c.answer, c.text});  // a second cancel calls nothing
        frames(2);
        EXPECT_EQ(facade().getUser()._pfstatus, PlatformUser::pf_unconnect);
        EXPECT_EQ(facade().getUser().isLogoutUser(), c.logoutFlag);
        EXPECT_EQ(finished.count, 0);
        EXPECT_EQ(logoutCallbacks, c.logoutCallbacks);
        core::MsgManager::Instance().RemoveMsgHandler(&finished);
        // A new side drops the reply installed above and the recorded calls before the next case.
        side = std::make_shared<platform::DesktopAndroidSide>();
        platform::platformServices().android = side;
    }
}

TEST_F(PlatformTest, AccountSwitchWhileInTheGameReturnsToTheLoginScreen) {
    std::vector<int> returns;
    int cleared = 0;
    // LoginOn makes the facade see a player who is already in the game, the state in which a
    // switch has to clear data and leave for the login screen.
    net::LoginStatus status = net::LoginStatus::LoginOn;
    net::netServices().loginStatus = [&] { return status; };
    net::netServices().clearDataByLogout = [&] { ++cleared; };
    net::netServices().changeLoginPanel = [&](net::LoginFrom from) {
        returns.push_back(static_cast<int>(from));
    };
    MsgCounter finished;
    core::MsgManager::Instance().AddMsgHandler(core::MsgID::PLATFORM_LOGIN_FINISH, &finished);
    loggedIn();
    // loggedIn() performs a login of its own, which posts the finish message too. The counters
    // start again here so that they show the switch alone.
    returns.clear();
    cleared = 0;
    finished.count = 0;
    side->inject({"PlatFormInterface", "onSwitchAccountFinish",
                  R"({"code":"1","userId":"20002","token":"t2"})"});
    frames(2);
    EXPECT_EQ(facade().getUser().uid, "20002");
    EXPECT_EQ(cleared, 1);
    // One return, marked as a switch and not as a logout, even though a different user is now
    // logged in. The login message is posted as well, once.
    EXPECT_EQ(returns, std::vector<int>{static_cast<int>(net::LoginFrom::Switch)});
    EXPECT_EQ(finished.count, 1);
    core::MsgManager::Instance().RemoveMsgHandler(&finished);
}

TEST_F(PlatformTest, LogoutAnswerForgetsTheRememberedUserOnlyOnSuccess) {
    std::vector<int> returns;
    net::netServices().changeLoginPanel = [&](net::LoginFrom from) {
        returns.push_back(static_cast<int>(from));
    };
    engine::Preferences::setString("recentUser", "someone");
    // A refusal first: with code 0 the user stays logged in, the remembered name stays stored and
    // the callback is not called.
    side->set("sdk.logout.code", "0");
    int callbacks = 0;
    loggedIn().logOut([&] { ++callbacks; });
    frames(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(facade().getUser().islogin());
    EXPECT_EQ(engine::Preferences::getString("recentUser"), "someone");

    side->set("sdk.logout.code", "1");
    facade().logOut([&] { ++callbacks; });
    frames(2);
    // The count is 1 after two logOut calls, so the callback of the refused logout is not made up
    // for later.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(facade().getUser().islogin());
    EXPECT_TRUE(facade().getUser().isLogoutUser());
    EXPECT_EQ(engine::Preferences::getString("recentUser"), "");
    // No login screen to refresh: back to a new one, as a logout.
    EXPECT_TRUE(log.contains("panel is not exist"));
    // The list was not emptied since the test began, so this also shows that neither the login nor
    // the refused logout led back to the login screen.
    EXPECT_EQ(returns, std::vector<int>{static_cast<int>(net::LoginFrom::Logout)});
}

// The SDK decides about leaving: deInit only asks, and the game quits when the answer carries code
// 1. Even then quitting waits for the frame that delivers the answer.
TEST_F(PlatformTest, ExitQuitsOnlyOnCodeOne) {
    side->set("sdk.exit.code", "2");
    readyFacade().deInit();
    frames(2);
    EXPECT_FALSE(world.quitRequested());
    side->set("sdk.exit.code", "1");
    facade().deInit();
    EXPECT_FALSE(world.quitRequested());
    frames(2);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(PlatformTest, FailedSdkInitKeepsThePlatformUnready) {
    side->set("sdk.init.code", "0");
    int callbacks = 0;
    facade().initPlatform([&] { ++callbacks; });
    frames(2);
    EXPECT_FALSE(facade().isPlatformInitComplete());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "onInitFinish:0"));
    // Two successful answers call the callback once.
    side->inject({"PlatFormInterface", "onsdkInitFinish", R"({"code":1,"hasUserCenter":"FALSE"})"});
    // The two answers differ in method name and in the type of code, a number and a string, and
    // both forms occur as success. The callback given to the failed initPlatform is still pending,
    // so the first success runs it and the second finds nothing to run.
    side->inject({"PlatFormInterface", "onInitFinish", R"({"code":"1"})"});
    frames(2);
    EXPECT_TRUE(facade().isPlatformInitComplete());
    EXPECT_FALSE(facade().hasUserCenter);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(PlatformTest, MissingBridgeObjectLosesEveryCallSilently) {
    // With the class missing, creating the bridge object fails with a logged
    // ClassNotFoundException. The calls that follow must neither throw nor reach the side, and
    // with no call made no answer is pending.
    side->setMissing(platform::kSdkBridgeClass);
    facade().initPlatform(nullptr);
    facade().logIn(nullptr);
    facade().payment("3", "gems", "desc", "6", "60");
    frames(3);
    EXPECT_FALSE(facade().isPlatformInitComplete());
    EXPECT_TRUE(side->callsTo("VelaSDKLogin").empty());
    EXPECT_TRUE(side->callsTo("VelaSDKPay").empty());
    EXPECT_EQ(platform::AndroidMessages::pendingCount(), 0u);
    EXPECT_TRUE(log.contains("init:java.lang.ClassNotFoundException"));
    // The pay line needs the bridge object; the share's first line does not.
    EXPECT_FALSE(log.contains("VelaSDKPay:"));
    // The path is logged before the bridge is needed, so that line appears while the facebookShare
    // line, which comes after it, does not.
    facade().shareImage(3, nullptr, "/tmp/a.png");
    EXPECT_TRUE(log.contains("imagePath: /tmp/a.png"));
    EXPECT_FALSE(log.contains("facebookShare:"));
}

// Text that cannot be parsed is logged and dropped, so the account stays connecting. This differs
// from valid JSON with an unusable code, which sets it to unconnected.
TEST_F(PlatformTest, NonJsonAnswersChangeNothing) {
    readyFacade();
    facade().getUser()._pfstatus = PlatformUser::pf_connecting;
    side->inject({"PlatFormInterface", "onLoginFinish", "{not json"});
    frames(2);
    EXPECT_EQ(facade().getUser()._pfstatus, PlatformUser::pf_connecting);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "onLoginFinish not JSON"));
}

TEST_F(PlatformTest, ChannelTestsReadTheServerId) {
    struct Case {
        int id;
        bool store;
        bool taiwan;
    };
    // 73998 and 73999 lie on the two sides of the edge for the store test; 135995 answers yes to
    // both tests. The id is changed on one facade, so the answers must follow the current id.
    for (Case c : {Case{0, false, false}, Case{73998, false, false}, Case{73999, true, false},
                   Case{135995, true, true}}) {
        SCOPED_TRACE(c.id);
        facade().setServerId(c.id);
        EXPECT_EQ(facade().isAppStoreShielding(), c.store);
        EXPECT_EQ(facade().isTaiwanShielding(), c.taiwan);
    }
}

TEST_F(PlatformTest, SdkStateCallsOneMethodPerOperation) {
    platform::PlatFormInterface& pf = readyFacade();
    // Drops the calls made while getting ready, so the list below can be compared whole: one call
    // per operation, in order and nothing else.
    side->clearCalls();
    pf.onBindAccount();
    pf.enterUserCenter();
    pf.enterBBS();
    pf.enterFBUrl();
    std::vector<std::string> methods;
    for (const auto& call : side->calls()) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"onBindAccount", "VelaSDKUserCenter",
                                                 "VelaSDKEnterBBS", "onOpenUrl"}));
    EXPECT_EQ(side->calls()[0].args.size(), 1u);  // the bind passes the ext only
    frames(2);
    EXPECT_TRUE(log.contains("onUserCenter:shown"));
}

// Text that is not UTF-8 (a name from the SDK or the server, a stand-in answer) is written with
// its bad bytes replaced, never thrown out of the bridge.
TEST(JsonTextTest, BytesThatAreNotUtf8AreReplaced) {
    // 0xFF cannot occur in UTF-8 and becomes U+FFFD, written EF BF BD, while the valid three-byte
    // character passes unchanged. A hex escape takes in all hex digits after it, so the letter
    // following \xFF here must not be one of them.
    EXPECT_EQ(platform::jsonObject({{"name", "Lan\xFFRuo"}, {"ok", "\xE5\xA4\xA9"}}),
              "{\"name\":\"Lan\xEF\xBF\xBDRuo\",\"ok\":\"\xE5\xA4\xA9\"}");
    // E5 A4 is a three-byte character cut after two bytes. The cut sequence becomes one
    // replacement character, not one per byte.
    EXPECT_EQ(platform::jsonObject({{"cut", "\xE5\xA4"}}), "{\"cut\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace platformtest

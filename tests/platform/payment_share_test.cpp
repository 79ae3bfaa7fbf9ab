// Payment, role reports, push records, sharing and gift codes through the stand-in.
#include "platform_fixture.h"

#include <chrono>

#include "core/msg_id.h"

#include "testing/http/gift_code_service.h"
#include "platform/android_platform_state.h"

namespace platformtest {
namespace {

class PaymentTest : public PlatformTest {
protected:
    // The base constructor has already reset the services and installed the bridge, so hooks set
    // here stay in place for the test. The role's values come back in the expected payloads: level
    // 12 as "roleLevel":"12", role id 777 as "roleId":"777".
    PaymentTest() {
        platform::platformServices().roleInfo = [] {
            platform::RoleInfo role;
            role.roleId = 777;
            role.roleName = "Consort Li";
            role.level = 12;
            role.vipLevel = 3;
            role.createRoleTime = 1700000000;
            return role;
        };
        // Reads the member at each call instead of copying it, so a test can change `status`
        // between two payments and the next answer is judged by the new value.
        net::netServices().loginStatus = [this] { return status; };
    }

    // The ids of the requests the network client has queued.
    std::vector<int> queuedIds() {
        // The queue is only read, not emptied, so ids add up over a test and a later check also
        // covers the earlier steps.
        std::vector<int> ids;
        for (const auto& frame : net::NetManager::Instance().queue())
            ids.push_back(frame->GetProtocolId());
        return ids;
    }

    net::LoginStatus status = net::LoginStatus::LoginOn;
};

TEST_F(PaymentTest, PaymentCallsTheSdkAndASuccessSendsTheChargeEnd) {
    platform::PlatFormInterface& pf = loggedIn();
    // The server id, uid and name are set after loggedIn(), so that the login's own user values do
    // not replace them.
    pf.setServerId(7);
    pf.getUser().uid = "42";
    pf.getUser().uname = "mei";
    pf.payment("3", "Gems", "60 gems", "6", "60");
    auto pay = side->callsTo("VelaSDKPay");
    ASSERT_EQ(pay.size(), 1u);
    EXPECT_EQ(pay[0].text(0), "PlatFormInterface");
    EXPECT_EQ(pay[0].text(1), "6");
    // The order text joins server id, platform, uid and product id with colons: 7, android, 42 and
    // 3.
    EXPECT_EQ(pay[0].text(2), "7:android:42:3");
    EXPECT_EQ(pay[0].text(3), "Gems");
    EXPECT_EQ(pay[0].text(4), "3");
    EXPECT_EQ(pay[0].text(5),
              R"({"userName":"mei","goodsNum":"60","productDesc":"60 gems","roleLevel":"12"})");
    // The SDK has been called but its answer is still waiting, so no request may be queued yet.
    // The two frames below deliver the answer, and only then does 1077 appear.
    EXPECT_TRUE(queuedIds().empty());
    frames(2);
    EXPECT_EQ(queuedIds(), std::vector<int>{1077});
    // The log names the product, the amount and the result code: never the user's id or name.
    EXPECT_TRUE(log.contains("payment productId=3 amount=6"));
    EXPECT_TRUE(log.contains("onPayFinish code=1"));
    EXPECT_FALSE(log.contains("mei"));
    EXPECT_FALSE(log.contains("7:android:42"));
}

TEST_F(PaymentTest, EveryAnswerEndsThePaymentForTheScreensThatWait) {
    loggedIn();
    int finished = 0;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::CHARGE_PAY_FINISHED, [&](int32_t, const core::BundlePtr&) { ++finished; });
    // The four answers are a success, a failure, text that is not JSON, and JSON without a code.
    // Each gets its own frames, so it is handled before the next one is injected.
    for (const char* answer : {R"({"code":"1"})", R"({"code":"0"})", "{not json", R"({"x":1})"}) {
        side->inject({"PlatFormInterface", "onPayFinish", answer});
        frames(2);
    }
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(queuedIds(), std::vector<int>{1077}) << "only the success sends the hint";
}

TEST_F(PaymentTest, PaymentAnswersThatSendNothing) {
    struct Case {
        const char* name;
        const char* code;
        net::LoginStatus status;
    };
    // Each row breaks one condition for sending: the code is 0, the login is not finished although
    // the code is 1, or the code is not a number.
    const Case cases[] = {
        {"failure", "0", net::LoginStatus::LoginOn},
        {"not logged in", "1", net::LoginStatus::Logining},
        {"not a number", "yes", net::LoginStatus::LoginOn},
    };
    loggedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side->set("sdk.pay.code", c.code);
        status = c.status;
        facade().payment("3", "Gems", "d", "6", "60");
        frames(2);
        EXPECT_TRUE(queuedIds().empty());
    }
}

TEST_F(PaymentTest, RoleReportsCarryTheRoleAndTheCreationReportGoesOnce) {
    platform::PlatFormInterface& pf = loggedIn();
    pf.setServerId(5);
    pf.setServerName("Jade Palace");
    pf.getUser().uname = "mei";
    pf.createRoleStatistic();  // roleInited: nothing
    EXPECT_TRUE(side->callsTo("VelaSDKCreateRole").empty());
    // With the flag cleared the report may go out. The two calls that follow must leave one
    // recorded SDK call between them.
    pf.roleInited = false;
    pf.createRoleStatistic();
    pf.createRoleStatistic();
    auto created = side->callsTo("VelaSDKCreateRole");
    ASSERT_EQ(created.size(), 1u);
    // Here userName is 10001, not the uname "mei" set above; the enter report further down does
    // carry the uname. The payload is compared as whole text, so the order of its keys matters
    // too.
    EXPECT_EQ(created[0].text(0), R"({"userName":"10001","roleId":"777","roleName":"Consort Li",)"
                                  R"("serverId":"5","serverName":"Jade Palace","roleLevel":"12"})");
    pf.enterGameStatistic();
    auto entered = side->callsTo("VelaSDKEnterGame");
    ASSERT_EQ(entered.size(), 1u);
    // Union and balance are sent as empty strings with their keys present, and numbers go out as
    // quoted text.
    EXPECT_EQ(entered[0].text(0),
              R"({"userName":"mei","roleId":"777","roleName":"Consort Li","roleLevel":"12",)"
              R"("serverId":"5","serverName":"Jade Palace","vipLevel":"3","roleUnion":"",)"
              R"("roleBalance":"","createRoleTime":"1700000000"})");
    pf.UpdateLevelStaticstic();  // platform code "0": no level report
    EXPECT_TRUE(side->callsTo("VelaSDKUpdateLevel").empty());
}

TEST_F(PaymentTest, PushRecordGoesToTheSdkOnlyForTheTaiwanGame) {
    // Registered before Init() so the settings request finds it. The game id comes back as
    // "gameId":"135" in the push record, and with platform code "uc" the level report is sent,
    // unlike under code "0".
    engine::WebRequests::registerFakeText(
        config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
        "GameID=135\nPlatformCode=uc\n");
    facade().Init(nullptr);
    frames(4);
    platform::PlatFormInterface& pf = facade();
    // This test does not log in, so the name in the push record is the one set by hand here.
    pf.getUser().uname = "mei";
    pf.setServerId(9);
    pf.initGCM();
    auto gcm = side->callsTo("invokeGCM");
    ASSERT_EQ(gcm.size(), 1u);
    EXPECT_EQ(gcm[0].text(1),
              R"({"userName":"mei","gameId":"135","roleName":"Consort Li","serverId":"9"})");
    pf.UpdateLevelStaticstic();
    ASSERT_EQ(side->callsTo("VelaSDKUpdateLevel").size(), 1u);
    EXPECT_EQ(side->callsTo("VelaSDKUpdateLevel")[0].text(0), R"({"roleLevel":"12"})");
}

TEST_F(PaymentTest, SharesReachTheSdkOrFailAtOnce) {
    platform::PlatFormInterface& pf = readyFacade();
    std::vector<std::string> results;
    // Target 3 goes to the facebookShare call. Fields an image share does not use are still sent,
    // as empty strings, and shareType is "0" here against "1" for a link.
    pf.shareImage(
        3, [&](const std::string& r) { results.push_back(r); }, "/tmp/shot.png");
    auto share = side->callsTo("facebookShare");
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].text(1), "onShareWXFinish");
    EXPECT_EQ(share[0].text(2), R"({"linkUrl":"","imageUrl":"","shareContent":"","shareTitle":"",)"
                                R"("imagePath":"/tmp/shot.png","shareType":"0"})");
    // The callback must not run inside shareImage(): the answer comes with the frames below.
    EXPECT_TRUE(results.empty());
    frames(2);
    EXPECT_EQ(results, std::vector<std::string>{"success"});

    // No share object on this client: the callback hears "failed" rather than never.
    pf.shareImage(
        1, [&](const std::string& r) { results.push_back(r); }, "/tmp/shot.png");
    // No frames run before this check, so the failure has to be reported inside the call itself.
    EXPECT_EQ(results.back(), "failed");

    pf.shareLink(3, "Title", "http://link", "Come", "http://img");
    share = side->callsTo("facebookShare");
    // Recorded calls add up, so the link share is the second entry, at index 1.
    ASSERT_EQ(share.size(), 2u);
    EXPECT_EQ(share[1].text(2), R"({"linkUrl":"http://link","imageUrl":"http://img",)"
                                R"("shareContent":"Come","shareTitle":"Title","imagePath":"",)"
                                R"("shareType":"1"})");
    results.clear();
    frames(2);  // an answer with no kept callback does nothing
    EXPECT_TRUE(results.empty());
}

TEST_F(PaymentTest, ShareButtonSettingGivesTheTargets) {
    struct Case {
        const char* setting;
        // Empty when the setting yields no usable list, which is different from a list with
        // entries.
        std::optional<std::vector<int>> targets;
    };
    // Targets are split at "#" and keep their written order, so "2#1#3" gives 2, 1, 3. One part
    // that is not a number spoils the whole list: "1#x" gives no targets, not just 1.
    const Case cases[] = {
        {"", std::vector<int>{1, 2}},  // missing: the built-in "1#2"
        {"3", std::vector<int>{3}},   {"0", std::nullopt},
        {"1#x", std::nullopt},        {"2#1#3", std::vector<int>{2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Each row needs a facade that reads its settings afresh. The old object is destroyed
        // first, then the service's pointer to it is cleared, and only then is the new settings
        // text registered and Init() called.
        if (auto* old = platform::PlatFormInterface::existing())
            engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        engine::WebRequests::registerFakeText(
            config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
            std::string("GameID=1\nshowShareButton=") + c.setting + "\n");
        facade().Init(nullptr);
        frames(3);
        EXPECT_EQ(facade().getshowButtonArr(), c.targets);
    }
}

TEST_F(PaymentTest, GiftCodeRepliesBecomeTheShownText) {
    core::LanguageUtil::Init(
        "Exchange_Code5=Code five\nExchange_Code3=Code three\n"
        "Exchange_NetError=Network error\n");
    // The hook answers -3 as well, with "x", so the -3 row can show which source wins.
    platform::platformServices().giftCodeErrorText = [](int code) -> std::optional<std::string> {
        if (code == -3) return "x";
        if (code == 8) return "Already used";
        return std::nullopt;
    };
    struct Case {
        const char* reply;
        const char* shown;
    };
    // A number is looked up by its size without the sign: -3 finds Exchange_Code3, and that text
    // is preferred to the hook's "x". 8 has no language entry and falls to the hook. -1 has
    // neither and is shown as it came. An empty reply gives a fixed text, compared letter for
    // letter, and a reply that is no number is shown unchanged.
    const Case cases[] = {
        {"5", "Code five"},
        {"-1", "-1"},
        {"-3", "Code three"},
        {"8", "Already used"},
        {"", "server returen 0 wrods!"},
        {"Welcome gift", "Welcome gift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(platform::PlatFormInterface::getNotifyText(c.reply), c.shown);
    }
}

TEST_F(PaymentTest, GiftCodeRequestIsEncodedAndItsAnswerToasted) {
    core::LanguageUtil::Init("Exchange_NetError=Network error\n");
    std::vector<std::string> toasts;
    net::netServices().showToast = [&](const std::string& text, net::ToastLength) {
        toasts.push_back(text);
    };
    platform::platformServices().settings.activityUrl = "https://gift.test/exchangeCode";
    facade().Init(nullptr);
    frames(4);
    platform::PlatFormInterface& pf = facade();
    // Must equal the name passed to giftCodeUrl() below: exchangeGift() takes only the code, and
    // the fake answer is found by the complete address.
    pf.getUser().uname = "mei li&co";
    std::string url = pf.giftCodeUrl("mei li&co", "AB=1", pf.getGameId());
    // Blank, "&" and "=" inside values become %20, %26 and %3D, so they cannot split the query.
    EXPECT_EQ(url, "https://gift.test/exchangeCode?userName=mei%20li%26co&keyCode=AB%3D1&gameId=" +
                       pf.getGameId() + "&gatewayId=");
    engine::WebRequests::registerFakeText(url, "Welcome gift");
    pf.startRoutine(pf.exchangeGift("AB=1"));
    frames(3);
    EXPECT_EQ(toasts, std::vector<std::string>{"Welcome gift"});
    // The request's log line shows the address without its query: no code, no user name.
    EXPECT_TRUE(log.contains("exchange gift: ")) << log.text();
    EXPECT_FALSE(log.contains("AB%3D1")) << log.text();
    EXPECT_FALSE(log.contains("mei%20li")) << log.text();

    engine::FakeWebAnswer broken;
    broken.error = "refused";
    // Registering the same address again replaces the earlier reply, so the second exchange meets
    // an error and shows the Exchange_NetError text.
    engine::WebRequests::registerFake(url, broken);
    pf.startRoutine(pf.exchangeGift("AB=1"));
    frames(3);
    EXPECT_EQ(toasts.back(), "Network error");
}

TEST_F(PaymentTest, GiftCodesReachTheServiceEncodedAndUnsafeOnesAreRefused) {
    core::LanguageUtil::Init("Exchange_CodeInvalid=Not a code\nExchange_NetError=Network error\n");
    std::vector<std::string> toasts;
    net::netServices().showToast = [&](const std::string& text, net::ToastLength) {
        toasts.push_back(text);
    };
    httptest::LoopbackServer http;
    httptest::GiftCodeService service(http, "/exchangeCode", "Welcome gift");
    // Set before Init(); the assertion below confirms that the facade still uses this address once
    // its settings have been read.
    platform::platformServices().settings.activityUrl = service.url();
    facade().Init(nullptr);
    frames(4);
    platform::PlatFormInterface& pf = facade();
    ASSERT_EQ(pf.getActivityUrl(), service.url());
    pf.getUser().uname = "mei li";

    // "&", "#" and blanks stay inside the code's value.
    const std::string code = "AB&gameId=1#x y";
    // Sent raw, this code would add a second gameId at the "&" and lose everything from "#" on as
    // a fragment. The checks below therefore want one gameId, the full code back after decoding,
    // and no "#" in the request target.
    pf.startRoutine(pf.exchangeGift(code));
    // The loopback service answers in its own time: frames of no length wait for it (bounded
    // by the wall clock), so the request's own time-out, on the driven clock, never runs out
    // on a loaded machine.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         toasts.empty() && std::chrono::steady_clock::now() < until;)
        world.runFrames(1, 0.0);
    ASSERT_EQ(toasts, std::vector<std::string>{"Welcome gift"});
    const auto queries = service.queries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].count("keyCode"), 1u);
    EXPECT_EQ(queries[0].find("keyCode")->second, code);
    EXPECT_EQ(queries[0].count("gameId"), 1u);
    EXPECT_EQ(queries[0].find("userName")->second, "mei li");
    EXPECT_EQ(service.targets()[0].find('#'), std::string::npos);
    // Neither the user's name nor the code is logged.
    EXPECT_FALSE(log.contains("mei")) << log.text();
    EXPECT_FALSE(log.contains("AB")) << log.text();

    // A code with a control character or beyond the length cap is not sent.
    struct Case {
        // A std::string, not a C string, because one case contains a zero byte.
        std::string code;
    };
    // The explicit length 5 keeps the bytes after the zero; without it the text would end at "AB"
    // and be an ordinary code. The last case is one byte over the cap, the shortest length that
    // must be refused.
    const Case refused[] = {{"AB\rCD"}, {std::string("AB\0CD", 5)}, {"X\tY"},
                            {std::string(platform::PlatFormInterface::kGiftCodeMaxBytes + 1, 'A')}};
    for (const Case& c : refused) {
        toasts.clear();
        pf.startRoutine(pf.exchangeGift(c.code));
        frames(3);
        EXPECT_EQ(toasts, std::vector<std::string>{"Not a code"});
    }
    // Still the one query from the accepted code, so none of the four refused codes reached the
    // service.
    EXPECT_EQ(service.queries().size(), 1u);

    // Plain http only to the loopback host itself; a host that merely starts like it is another.
    struct Address {
        const char* url;
        bool usable;
    };
    // With https, any named host passes, but an address without a host does not. With http the
    // host must match whole: text before "@" is user information and not the host, and an address
    // that only begins with the loopback digits, such as one ending in 10 instead of 1, is
    // refused.
    for (const Address& a : {Address{"https://gift.example/x", true}, Address{"http://gift.example/x", false},
                             Address{"http://127.0.0.1:8080/gift", true}, Address{"http://127.0.0.1", true},
                             Address{"http://localhost/gift?x=1", true}, Address{"http://127.0.0.1.evil.com/gift", false},
                             Address{"http://127.0.0.1@evil.com/gift", false}, Address{"http://127.0.0.1:80@evil.com/", false},
                             Address{"http://localhost.evil.com/", false}, Address{"http://127.0.0.10/", false},
                             Address{"ftp://127.0.0.1/", false}, Address{"https://", false}}) {
        EXPECT_EQ(platform::PlatFormInterface::giftCodeAddressUsable(a.url), a.usable) << a.url;
    }
}

}  // namespace
}  // namespace platformtest

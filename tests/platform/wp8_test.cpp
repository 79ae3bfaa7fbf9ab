// The SDK-less platform state with the facade, its saved accounts, and its account service
// against a fake service over the HTTP client.
#include "platform_fixture.h"

#include "core/bundle.h"
#include "platform/secure_credentials.h"
#include "platform/wp8_platform_state.h"

#include <unistd.h>

namespace platformtest {
namespace {

using platform::WP8PlatformState;
using platform::WP8UserControl;

constexpr const char* kService = "https://passport.test/";

// Gives each test its own preferences folder, a facade backed by WP8PlatformState, a recorder in
// place of the popup display, and a fake account service. Tests that use WP8UserControl call
// Init() and DeInit() themselves.
class WP8Test : public PlatformTest {
protected:
    WP8Test() {
        // Process id and test name together keep tests that run in parallel from sharing saved
        // accounts. The test name is available because gtest builds the fixture while the test is
        // current.
        folder =
            std::filesystem::temp_directory_path() /
            ("vermilion_wp8_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::Preferences::setFolder(folder);
        platform::platformServices().settings.wp8AccountUrl = kService;
        // Installed before the test body runs, so the facade it obtains is built on this state.
        platform::platformServices().makePlatformState = [] {
            return std::make_unique<WP8PlatformState>();
        };
        // No popup is shown. The path is kept for checking, and the bundle is kept because it
        // carries the callback with which a test plays the user's part.
        net::netServices().showPopup = [this](const std::string& path, core::BundlePtr bundle) {
            popups.push_back(path);
            lastBundle = std::move(bundle);
        };
        // The number in the key is the service's resultCode: code 3 is looked up as
        // WP8PlatformError_3.
        core::LanguageUtil::Init("WP8PlatformError_3=Wrong password\n");
    }
    // Preferences are deleted while the folder still points at the test's own directory; after the
    // reset the call would act on another place. The error_code form of remove_all reports a
    // failure instead of throwing out of a destructor.
    ~WP8Test() override {
        engine::Preferences::deleteAll();
        engine::Preferences::setFolder(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The fake account service answers every POST or GET of a method with `reply`.
    void serve(const std::string& method, std::string reply, bool post = true) {
        // Method and reply are captured by value, as the listener outlives this call.
        auto listener = [this, method, reply](const std::string&,
                                              const std::optional<net::HttpClient::Parameters>& p,
                                              const net::HttpClient::ResponseCallback& done) {
            // Only the latest request of a method is kept, and a request without parameters is
            // stored as an empty set.
            received[method] = p.value_or(net::HttpClient::Parameters{});
            done(reply);
        };
        if (post)
            net::HttpClient::RegisterPostInterception(kService + method, 0, listener);
        else
            net::HttpClient::RegisterGetInterception(kService + method, 0, listener);
    }

    std::filesystem::path folder;
    std::vector<std::string> popups;
    core::BundlePtr lastBundle;
    std::map<std::string, net::HttpClient::Parameters> received;
};

TEST_F(WP8Test, FacadeLogsInThroughTheAccountPopup) {
    platform::PlatFormInterface& pf = facade();
    pf.initPlatform(nullptr);
    // Initialisation finishes on a later frame, not inside initPlatform().
    EXPECT_FALSE(pf.isPlatformInitComplete());
    frames(2);
    EXPECT_TRUE(pf.isPlatformInitComplete());
    pf.logIn(nullptr);
    // Fatal on a mismatch, because without a popup there is no bundle to read below.
    ASSERT_EQ(popups, std::vector<std::string>{"panels/WP8UserLoginPopup"});
    // The popup hands its result back through a function stored in the bundle under kOnFinish;
    // calling it stands for the user finishing the login.
    auto finish = lastBundle->getValue<WP8PlatformState::LoginFinish>(WP8PlatformState::kOnFinish);
    finish("mei", "token-1");
    // The login takes effect on a later frame, so code that reads the user straight after the
    // callback still sees nobody logged in.
    EXPECT_FALSE(pf.getUser().islogin());
    frames(2);
    EXPECT_TRUE(pf.getUser().islogin());
    EXPECT_EQ(pf.getUser().uid, "mei");
    EXPECT_EQ(pf.getUser().token, "token-1");
    pf.logOut(nullptr);
    frames(2);
    EXPECT_FALSE(pf.getUser().islogin());
}

TEST_F(WP8Test, SavedAccountsReadSkipAndMigrate) {
    auto store = std::dynamic_pointer_cast<platform::InMemoryCredentialStore>(
        platform::platformServices().credentials);
    // Entries are parted by ";" and hold name#password#flag. The empty entry, the one with two
    // fields and the one with four are skipped, which leaves ann, bo and cy.
    engine::Preferences::setString("wp8_users", "ann#old-pw#1;;bo##0;two#fields;four#a#b#c;cy##1");
    // Must be stored before Init(), which takes cy's password from here because the list holds
    // none.
    store->write("cy", "cy-pw");
    WP8UserControl::Init();
    // A second Init() without a DeInit() between is an error, not a silent reuse.
    EXPECT_THROW(WP8UserControl::Init(), std::logic_error);
    WP8UserControl& users = *WP8UserControl::Instance();
    const auto& saved = users.getSavedUsers();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_TRUE(saved.at("ann").savePassword);
    EXPECT_EQ(saved.at("ann").password, "old-pw");
    EXPECT_FALSE(saved.at("bo").savePassword);
    EXPECT_EQ(saved.at("cy").password, "cy-pw");
    // The clear password left the stored list and lives in the secure storage.
    EXPECT_EQ(engine::Preferences::getString("wp8_users"), "ann##1;bo##0;cy##1");
    EXPECT_EQ(store->read("ann"), std::optional<std::string>("old-pw"));

    EXPECT_FALSE(users.addUser("", "x", true));
    EXPECT_TRUE(users.addUser("bo", "", false));
    // Adding a known name updates its entry. With saving turned off the flag becomes 0, and the
    // secret already stored is removed as well, so neither the old nor the new password remains.
    EXPECT_TRUE(users.addUser("ann", "new-pw", false));
    EXPECT_EQ(engine::Preferences::getString("wp8_users"), "ann##0;bo##0;cy##1");
    EXPECT_FALSE(store->read("ann"));
    users.setDefaultUser("cy");
    EXPECT_EQ(users.getDefaultUser(), "cy");
    WP8UserControl::DeInit();
    EXPECT_EQ(WP8UserControl::Instance(), nullptr);
}

// Runs without the fixture, so it sets up the language table itself and clears it before and
// after, leaving no texts to other tests.
TEST(WP8ReplyTest, OnlyCodeOneIsSuccess) {
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("WP8PlatformError_3=Wrong password\n");
    struct Case {
        const char* reply;
        // No value means success. An empty string is still a failure, only one without a text to
        // show.
        std::optional<std::string> error;
    };
    // The code counts as a number or as a string, so 1 and "1" both succeed. "3" finds its text,
    // while "ok" and a reply that is not JSON fail with an empty one.
    const Case cases[] = {
        {R"({"resultCode":1})", std::nullopt},
        {R"({"resultCode":"1","token":"t"})", std::nullopt},
        {R"({"resultCode":"3"})", "Wrong password"},
        {R"({"error":"proxy"})", ""},  // no code: not taken as success
        {R"({"resultCode":"ok"})", ""},
        {"<html>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(WP8UserControl::parseResponseError(c.reply), c.error);
    }
    core::LanguageUtil::clearInstance();
}

TEST_F(WP8Test, AccountServiceLoginRegisterAndFastRegister) {
    WP8UserControl::Init();
    WP8UserControl& users = *WP8UserControl::Instance();
    serve("userLogin", R"({"resultCode":"1","token":"tk"})");
    std::optional<std::string> error, token;
    bool done = false;
    users.UserLogin("mei", "pw", [&](auto e, auto t) {
        error = e;
        token = t;
        done = true;
    });
    // The answer never arrives inside the call; it needs frames, and the captured locals must live
    // until then.
    EXPECT_FALSE(done);
    frames(2);
    ASSERT_TRUE(done);
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(token, std::optional<std::string>("tk"));
    EXPECT_EQ(received["userLogin"],
              (net::HttpClient::Parameters{{"passportName", "mei"}, {"password", "pw"}}));

    // Serving the same method again replaces the earlier reply.
    serve("userLogin", R"({"resultCode":"3"})");
    users.UserLogin("mei", "bad", [&](auto e, auto t) {
        error = e;
        token = t;
    });
    frames(2);
    EXPECT_EQ(error, std::optional<std::string>("Wrong password"));
    // The variable still held "tk" from the first login, so this shows that a failure hands over
    // no token.
    EXPECT_FALSE(token);

    serve("userRegister", R"({"resultCode":1})");
    // Starts with a value, because success is reported as no value; otherwise a callback that
    // never ran would pass.
    std::optional<std::string> registerError = "unset";
    users.Register("new", "secret", [&](auto e) { registerError = e; });
    frames(2);
    EXPECT_EQ(registerError, std::nullopt);
    // A successful registration also saves the account with its password remembered, and the
    // password itself stays out of the preferences list.
    ASSERT_TRUE(users.getUser("new"));
    EXPECT_TRUE(users.getUser("new")->savePassword);
    EXPECT_EQ(engine::Preferences::getString("wp8_users").find("secret"), std::string::npos);

    // This method is asked with GET, hence the false; a POST route would not be hit.
    serve("randomUser", R"({"resultCode":1,"passportName":"guest7","passportPwd":"p7"})", false);
    std::optional<std::string> name, password;
    users.FastRegister([&](auto n, auto p) {
        name = n;
        password = p;
    });
    frames(2);
    EXPECT_EQ(name, std::optional<std::string>("guest7"));
    EXPECT_EQ(password, std::optional<std::string>("p7"));
    WP8UserControl::DeInit();
}

TEST_F(WP8Test, WithoutASafeServiceAddressNothingIsSent) {
    for (const char* address : {"", "http://passport.test/"}) {
        SCOPED_TRACE(address);
        platform::platformServices().settings.wp8AccountUrl = address;
        // Init() and DeInit() are paired in each round, since a second Init() on a living instance
        // throws.
        WP8UserControl::Init();
        std::optional<std::string> error;
        WP8UserControl::Instance()->UserLogin("mei", "pw", [&](auto e, auto) { error = e; });
        // No frames are run: the refusal is reported at once. The variable starts without a value,
        // so the empty string proves that the callback was called.
        EXPECT_EQ(error, std::optional<std::string>(""));
        WP8UserControl::DeInit();
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "must use https"));
}

}  // namespace
}  // namespace platformtest

// The stand-in's own settings file, the portrait signature request, and what the account
// screens compute.
#include "platform_fixture.h"

#include <fstream>

#include "platform/wp8_account_screens.h"

namespace platformtest {
namespace {

TEST_F(PlatformTest, StandInSettingsFileScriptsTheAnswers) {
    auto folder = std::filesystem::temp_directory_path() / ("vermilion_standin_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::FileSystem::setDataFolder(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and
    // install() finds the complete file.
    std::ofstream(folder / platform::DesktopAndroidSide::kSettingsFile)
        << "sdk.login.userId=555\nsdk.login.token=file-token\nversion.client=2.0.1\n"
           "missing=com.vermilion.plugins.WebViewPlugin\n";
    side = platform::DesktopAndroidSide::install();
    EXPECT_EQ(platform::PluginTool::getInstance().GetVersion(), "2.0.1");
    // The "missing" key names the web view plugin class, and the tool then reports that support as
    // absent.
    EXPECT_FALSE(platform::PluginTool::getInstance().isWebViewSupport());
    loggedIn();
    EXPECT_EQ(facade().getUser().uid, "555");
    EXPECT_EQ(facade().getUser().token, "file-token");
    std::filesystem::remove_all(folder);
}

// The folder gets its own suffix, so a settings file left by the test above cannot be picked up
// here.
TEST_F(PlatformTest, WithoutItsSettingsFileTheStandInStartsQuietlyOnItsDefaults) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("vermilion_standin_test_" + std::to_string(::getpid()) + "_no_settings");
    std::filesystem::create_directories(folder);
    engine::FileSystem::setDataFolder(folder);
    // Lines logged during the fixture's setup are dropped first, so the check below sees only what
    // install() writes.
    log.clear();
    side = platform::DesktopAndroidSide::install();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_TRUE(platform::PluginTool::getInstance().isWebViewSupport());
    std::filesystem::remove_all(folder);
}

// An injected answer waits in the queue until frames run, and its target is looked up only then.
// That is why the pending count is 1 right after inject(), and the warning comes with the
// delivery.
TEST_F(PlatformTest, AnswersForAnObjectThatIsNotThereAreDroppedWithAWarning) {
    side->inject({"Nobody", "onLoginFinish", "{}"});
    EXPECT_EQ(platform::AndroidMessages::pendingCount(), 1u);
    frames(2);
    EXPECT_EQ(platform::AndroidMessages::pendingCount(), 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "answer 'onLoginFinish' for 'Nobody'"));
}

TEST_F(PlatformTest, LeavingThePlatformQuits) {
    // The returned reference is unused; the call is made so that the facade is there to receive
    // the answer. An answer for an object that does not exist would only be dropped with a
    // warning.
    facade();
    side->inject({"PlatFormInterface", "onLeavePlatform", ""});
    frames(2);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(PlatformTest, PortraitSignatureIsAskedWithTheEncodedFileIdAndTheTicket) {
    // This capture hides the one the other tests use, so the checks that secrets stay out of the
    // log cover this whole test.
    engine::LogCapture log;
    std::string id = platform::PicCloudManager::portraitFileId("7", 42);
    EXPECT_EQ(id, "fileId_7_42");
    const std::string base = platform::platformServices().settings.photoSignUrl;
    std::vector<std::string> tickets;
    // Only this route records tickets. The list compared below therefore proves that exactly one
    // request reached it, and that the call without a ticket did not.
    net::HttpClient::RegisterPostInterception(
        base + "fileId_7_42", 0,
        [&](const std::string&, const auto& params, const net::HttpClient::ResponseCallback& done) {
            if (params) {
                for (const auto& [key, value] : *params)
                    if (key == "ticket") tickets.push_back(value);
            }
            done(std::string(R"({"sign":"abc"})"));
        });
    // Registered under the encoded form: the id "a&b" has to arrive as "a%26b", or this route
    // would not match.
    net::HttpClient::RegisterPostInterception(
        base + "a%26b", 0,
        [](const std::string&, const auto&, const net::HttpClient::ResponseCallback& done) {
            done(std::string("not json"));
        });
    net::HttpClient::RegisterPostInterception(
        base + "nosign", 0,
        [](const std::string&, const auto&, const net::HttpClient::ResponseCallback& done) {
            done(std::string(R"({"code":0})"));
        });
    std::vector<std::optional<std::string>> signs;
    auto keep = [&](auto sign) { signs.push_back(sign); };
    // The failure is reported inside the call itself, so one result is there before any frame has
    // run.
    platform::PicCloudManager::requestSign(id, "", keep);  // no ticket: nothing is asked
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0], std::nullopt);
    platform::PicCloudManager::requestSign(id, "t-1", keep);
    platform::PicCloudManager::requestSign("a&b", "t-1", keep);
    platform::PicCloudManager::requestSign("nosign", "t-1", keep);
    frames(3);
    // Stops the test on a wrong count, since the lines below index up to 3. Results are stored as
    // the callbacks run, here in the order of the requests.
    ASSERT_EQ(signs.size(), 4u);
    EXPECT_EQ(signs[1], std::optional<std::string>("abc"));
    EXPECT_EQ(signs[2], std::nullopt);
    EXPECT_EQ(signs[3], std::nullopt) << "an answer without a signature is a failure";
    EXPECT_EQ(tickets, std::vector<std::string>{"t-1"});
    EXPECT_TRUE(log.contains("no portrait signature: the answer holds no \"sign\""));
    EXPECT_FALSE(log.contains("abc")) << "the signature is never logged";
    EXPECT_FALSE(log.contains("t-1"));

    // Only HTTPS, or the loopback stand-in.
    for (const auto& [url, allowed] : std::vector<std::pair<std::string, bool>>{
             {"https://sign.example/s?f=", true}, {"http://127.0.0.1:8080/s?f=", true},
             {"http://localhost/s?f=", true}, {"http://sign.example/s?f=", false}, {"", false}}) {
        EXPECT_EQ(platform::PicCloudManager::isSignUrlAllowed(url), allowed) << url;
    }
}

// The carriage return is stripped from the title. Paragraphs are parted by a blank line and the
// last one ends in a single newline, so "One" and "Two" become "One\n\nTwo\n".
TEST(UserProtocolTest, FirstLineIsTheTitleTheRestParagraphs) {
    platform::UserProtocol protocol = platform::parseUserProtocol("Terms\r\nOne\nTwo");
    EXPECT_EQ(protocol.title, "Terms");
    EXPECT_EQ(protocol.content, "One\n\nTwo\n");
    EXPECT_EQ(platform::parseUserProtocol("").title, "");
}

// Two items of 40 start at 2 and step down by the height above them: 2, then 2 - 40 = -38. The
// collider is their sum, 80, centred at -40; the clip area is 8 less, 72, and its centre lies 2
// higher. Four items of 40.5 add up to 162 and are cut to 150.
TEST(NameListLayoutTest, ItemsStackDownwardAndTheListIsClippedAt150) {
    platform::NameListLayout short_ = platform::layoutNameList({40, 40});
    EXPECT_EQ(short_.itemY, (std::vector<float>{2, -38}));
    EXPECT_FLOAT_EQ(short_.colliderHeight, 80);
    EXPECT_FLOAT_EQ(short_.clipHeight, 72);
    EXPECT_FLOAT_EQ(short_.clipCenterY, -38);
    EXPECT_FLOAT_EQ(short_.colliderCenterY, -40);
    platform::NameListLayout tall = platform::layoutNameList({40.5f, 40.5f, 40.5f, 40.5f});
    EXPECT_FLOAT_EQ(tall.colliderHeight, 150);
    EXPECT_FLOAT_EQ(tall.backgroundHeight, 150);
    // Clipping limits the visible height only; items beyond it still get a position.
    EXPECT_EQ(tall.itemY.size(), 4u);
    // A fractional height is rounded up for the background: 33.2 gives 34.
    EXPECT_FLOAT_EQ(platform::layoutNameList({33.2f}).backgroundHeight, 34);
}

}  // namespace
}  // namespace platformtest

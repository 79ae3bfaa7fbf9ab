// The login screen's own rules, on the screen component without its template: the server
// selection from the list (remembered server, else the default one), the enter-game guards
// (maintenance, the 3000 ms click guard), and the server-list error prompt.
#include <gtest/gtest.h>

#include <atomic>

#include "app/login/login_panel.h"
#include "app_fixture.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "tests/ui/framework/framework_config.h"
#include "core/msg_id.h"

namespace apptest {
namespace {

using app::LoginPanel;
using app::ServerList;
using app::ServerListLoader;

class LoginPanelTest : public AppTest {
protected:
    LoginPanelTest() {
        // Both clock sources read nowMs, the second scaled by 1,000,000 from milliseconds to
        // nanoseconds. Time stands still until a test moves it, which makes the click guard exact
        // to the millisecond.
        core::TimeUtil::setClockSource({[this] { return nowMs.load(); },
                                        [this] { return nowMs.load() * 1'000'000; }});
        net::netServices().showToast = [this](const std::string& text, net::ToastLength) {
            toasts.push_back(text);
        };
        engine::GameObject* holder = engine::GameObject::create("LoginPanel");
        // Kept across the scene change the screen asks for, as the UI root that holds it is.
        engine::dontDestroyOnLoad(holder);
        panel = holder->addComponent<LoginPanel>();
    }

    // Wraps the given server elements in a complete list document; extra is pasted in as further
    // attributes of the serverlist element, such as random_count.
    app::ServerListPtr list(const std::string& servers, const std::string& extra = "") {
        return ServerListLoader::ParseServerList(
            nullptr, R"(<servers><serverlist open="1" )" + extra + ">" + servers +
                         "</serverlist></servers>",
            false);
    }
    // Sets the platform user's fields directly, so a test can be logged in on the platform without
    // going through the SDK.
    void loggedIn() {
        platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
        user._pfstatus = platform::PlatformUser::pf_connected;
        user.uid = "u-1";
        user.token = "t-1";
    }

    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
    std::vector<std::string> toasts;
    LoginPanel* panel = nullptr;
};

TEST_F(LoginPanelTest, TheRememberedServerIsSelectedElseTheDefaultOne) {
    // Tag "3" is read as ServerTag::New, which the check on mTag below relies on.
    const std::string servers =
        R"(<server gateway_id="1" addr="10.0.0.1:7001" label="One" tag="1"/>)"
        R"(<server gateway_id="2" addr="10.0.0.2:7002" label="Two" tag="3"/>)";
    // The remembered id is set on the panel itself. Id 2 is the second entry, so a selection that
    // merely took the first would be noticed.
    panel->mServerId = 2;
    panel->onServerListLoaded(list(servers));
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_loaded);
    EXPECT_EQ(net().chooseIP, "10.0.0.2");
    EXPECT_EQ(net().choosePort, 7002);
    EXPECT_EQ(panel->mTag, app::ServerTag::New);
    EXPECT_EQ(platform::PlatFormInterface::Instance().getServerId(), "2");
    EXPECT_EQ(platform::PlatFormInterface::Instance().getServerName(), "Two");

    // Id 99 is not in the list, so the default choice applies; with random_count at 0 it is the
    // first entry, id 1.
    panel->mServerId = 99;
    panel->onServerListLoaded(list(servers, R"(random_count="0")"));
    EXPECT_EQ(panel->mServerId, 1) << "unknown remembered server: the first of the list";

    // A list without servers counts as not loaded, so the status falls back from em_loaded to
    // em_unload; a null list is treated the same way.
    panel->onServerListLoaded(list(""));
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_unload) << "no servers";
    panel->onServerListLoaded(nullptr);
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_unload);
}

TEST_F(LoginPanelTest, EnterGameKeepsTheMaintenanceAndClickGuards) {
    // Without this flag TryLoginGame stops at the configuration check and never reaches the guards
    // tested here.
    app::appState().g_isProtoInited = true;
    loggedIn();
    // Tag "0" is the Stop tag. The address is the test server's real port, so an accepted login
    // has something to connect to.
    panel->onServerListLoaded(list(R"(<server gateway_id="5" addr="127.0.0.1:)" +
                                   std::to_string(server.port()) + R"(" label="S" tag="0"/>)"));
    panel->TryLoginGame();
    EXPECT_EQ(toasts.size(), 1u) << "Stop tag: the maintenance toast";
    EXPECT_EQ(log.count("Login account:"), 0);

    // The clock has not moved since the refused press, yet this one must pass: a maintenance
    // refusal does not start the click guard.
    panel->mTag = app::ServerTag::None;
    panel->TryLoginGame();
    EXPECT_EQ(log.count("Login account:"), 1) << "None may log in";
    // The accepted login is what stores the chosen server as the remembered one.
    EXPECT_EQ(engine::Preferences::getInt("server_id"), 5);
    nowMs += 2999;
    panel->TryLoginGame();
    EXPECT_EQ(log.count("Login account:"), 1) << "2999 ms later: ignored";
    // The clock is now 5999 ms past the accepted press and 3000 ms past the ignored one, so the
    // press passes whichever of the two the guard counts from.
    nowMs += 3000;
    panel->TryLoginGame();
    EXPECT_EQ(log.count("Login account:"), 2);
}

TEST_F(LoginPanelTest, EnterGameBeforeTheListOrThePlatformLoginStartsThem) {
    // The checks come in order: without the configuration the press only logs. With it, the
    // missing list is loaded first and still no login is sent.
    app::appState().g_isProtoInited = false;
    panel->TryLoginGame();
    EXPECT_TRUE(log.contains("The config has not inited."));
    app::appState().g_isProtoInited = true;
    panel->TryLoginGame();
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_loading) << "a list load started";
    EXPECT_NE(engine::GameObject::find("load server list"), nullptr);
    EXPECT_EQ(log.count("Login account:"), 0);
}

TEST_F(LoginPanelTest, AMissingListPromptsAReloadOnlyOnceLoggedIn) {
    ServerListLoader::status = ServerListLoader::em_unload;
    panel->HandleMessage(core::MsgID::SERVERLIST_LOAD_FINISH, nullptr);
    EXPECT_TRUE(alerts.empty()) << "not logged in on the platform";
    loggedIn();
    // The same missing list now leads to the prompt, because the platform login is there; before
    // it, a prompt would come too early to be of use.
    panel->HandleMessage(core::MsgID::PLATFORM_LOGIN_FINISH, nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], core::LanguageUtil::Get("ServerList_Miss"));
    // While a load is running the player gets the spinner and no prompt, as the answer may still
    // arrive.
    ServerListLoader::status = ServerListLoader::em_loading;
    spinner.clear();
    panel->HandleMessage(core::MsgID::SERVERLIST_LOAD_FINISH, nullptr);
    EXPECT_EQ(spinner, std::vector<bool>{true});
}

}  // namespace
TEST_F(LoginPanelTest, TheIconPreloadTakesAndGivesBackEveryListedIcon) {
    uitest::FrameworkConfig package;
    // Empties the atlas, so that the records found below can only come from this test's preload.
    assets::IconAtlas::resetForTests(64);
    app::appState().g_isProtoInited = true;
    app::appState().g_isIconInited = false;

    // No table to read: the error, and the preload still counts as done.
    panel->startIconPreload();
    world.runFrames(1, 0.05);
    EXPECT_TRUE(log.contains("Icon pre load config read error."));
    EXPECT_TRUE(app::appState().g_isIconInited);

    for (const char* icon : {"icons/common", "icons/items"}) {
        db_configs::DBIconPath row;
        row.set_iconres(icon);
        ASSERT_TRUE(package.builder.add(config::ConfigFile::icon_preload_config, row));
    }
    package.load(world);
    // The done flag has to be lowered again, because a preload that finds both flags set only logs
    // and returns.
    app::appState().g_isIconInited = false;
    app::appState().g_isProtoInited = false;
    panel->startIconPreload();
    world.runFrames(2, 0.05);
    EXPECT_EQ(assets::IconAtlas::Instance().find("icons/common"), nullptr)
        << "the preload waits for the configuration";
    EXPECT_FALSE(app::appState().g_isIconInited);
    app::appState().g_isProtoInited = true;
    // One frame after the configuration is ready, both icons have been taken and released.
    world.runFrames(1, 0.05);
    EXPECT_TRUE(app::appState().g_isIconInited);
    for (const char* icon : {"icons/common", "icons/items"}) {
        const assets::IconAtlas::IconData* record = assets::IconAtlas::Instance().find(icon);
        ASSERT_NE(record, nullptr) << icon << " was taken";
        // The record stays in the atlas with a count of 0: the preload leaves the icon known but
        // holds no reference that would keep it in use.
        EXPECT_EQ(record->refCount(), 0) << icon << " was given back";
    }

    // Once done, a later login does not preload again.
    panel->startIconPreload();
    EXPECT_TRUE(log.contains("Icon and Protocol has inited!"));
}

}  // namespace apptest

// The testers' console against the test server: module 18 of the module status notice puts
// the console over the screens, hidden until its trigger area is tapped; typed lines run a
// built-in command by name and argument count, start the clear-battle macro, or go to the server
// as typed, where the debug world takes them only from an account the server trusts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "core/msg_manager.h"
#include "debug/debug_console.h"
#include "debug/debug_install.h"
#include "debug/log_trace.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_handlers.h"
#include "gui/input_field.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "testing/server/world/debug_world.h"
#include "testing/server/world/game_world.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

class DebugConsoleRoad : public ::testing::Test {
protected:
    DebugConsoleRoad() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        testclient::buildUiRoot(world, m_subs, "console road");
        // The module status notice's handler, then the tools, as the debug build installs them.
        features::activities::installActiveHandlers();
        debug::registerDebugComponents();
        debug::installDebugTools();

        game = testserver::GameWorld::create(server);
        testserver::PlayerState tester = testserver::sampleAccount("tester", "Su Yun", 7001);
        tester.debugCommands = true;
        game->addAccount(tester);
        game->addAccount(testserver::sampleAccount("other", "Mu Qin", 7002));
        game->addModule(std::make_unique<testserver::DebugWorld>(*game));
        debugWorld = dynamic_cast<testserver::DebugWorld*>(game->module("debug"));
    }
    ~DebugConsoleRoad() override { engine::resetAllServices(); }

    void connectAs(const std::string& account) {
        game->bindNextConnection(account);
        server.awaitConnection();
        ASSERT_TRUE(testclient::connectClient(world, m_subs, server.port()));
        frames(5);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    bool frameUntil(const std::function<bool()>& pred, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !pred(); ++i) world.step(1.0 / 30);
        return pred();
    }

    // The debug notice as the server sends it at the login of a trusted account.
    void switchDebug(int status) {
        module_core::PBMsgModuleStatusNotify notice;
        module_core::PBModuleStatus* debug = notice.add_module_status();
        debug->set_module_type(18);
        debug->set_status(status);
        game->notify("tester", testserver::TestServer::frame(module_core::ID_S2C_MODULE_STATUS_NOTIFY, notice));
    }

    engine::World world;
    engine::Subscriptions m_subs;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::DebugWorld* debugWorld = nullptr;
};

TEST_F(DebugConsoleRoad, ModuleEighteenOpensTheConsoleAndLinesGoByNameAndArgumentCount) {
    connectAs("tester");
    engine::Transform* alerts = ui::PanelManager::Instance().alertRoot();
    EXPECT_EQ(alerts->find("DebugConsole"), nullptr);  // no console before the server allows it
    app::GameStatus::Instance().m_Dict.erase(18);  // stored again once this notice is taken
    switchDebug(1);
#ifdef NDEBUG
    // An optimised build takes the notice (it stores the status) but never opens the console,
    // whatever the notice says; there is no console to drive then.
    ASSERT_TRUE(frameUntil([] { return app::GameStatus::Instance().m_Dict.count(18) == 1; }));
    frames(5);
    EXPECT_EQ(alerts->find("DebugConsole"), nullptr);
    EXPECT_FALSE(app::PlayerData::Instance().isDebugOpen);
    return;
#endif
    ASSERT_TRUE(frameUntil([&] { return alerts->find("DebugConsole") != nullptr; }));
    EXPECT_TRUE(app::PlayerData::Instance().isDebugOpen);
    frames(2);
    engine::GameObject* console = alerts->find("DebugConsole")->gameObject();
    auto* ui = console->getComponent<debug::DebugUI>();
    ASSERT_NE(ui, nullptr);
    // The switch lets the console open; it starts hidden and stays so, leaving the screens
    // under it free to touch, until its trigger area is tapped.
    EXPECT_FALSE(ui->debugContent->activeSelf());
    frames(10);
    EXPECT_FALSE(ui->debugContent->activeSelf());
    std::string error;
    ASSERT_TRUE(testclient::runScript(world, "tap " + console->path() + "/Toggle\nwaitfor " + console->path() +
                                                 "/Content 2\n", error))
        << error;
    EXPECT_TRUE(ui->debugContent->activeSelf());

    const struct {
        const char* line;
        bool toServer;
    } lines[] = {
        {"log", false},          // log_0
        {"log 1", false},        // log_1
        {"log 1 2", true},       // no log_2
        {"Log", true},           // names are case-sensitive
        {"log ", false},         // log with one empty argument
        {" log", true},          // an empty first word
        {"clearbattle a 2", true},
        {"clearbattle 3", true},
        {"", false},
        {"additem 1001 5", true},
        {"heroup x", false},     // a parse failure stops the command and sends nothing
    };
    std::vector<std::string> expected;
    for (const auto& l : lines) {
        ui->dispatch(l.line);
        if (l.toServer) expected.push_back(l.line);
    }
    ASSERT_TRUE(frameUntil([&] { return debugWorld->commandCount("tester") >= expected.size(); }));
    EXPECT_EQ(debugWorld->commands("tester"), expected);
    EXPECT_TRUE(debug::LogTrace::show_log);
    EXPECT_FALSE(debug::LogTrace::show_stack);  // "log " parsed its empty argument as 0

    // The macro: one experience command, then one pass command a stage, 0.02 s apart.
    ui->dispatch("clearbattle 12 1");
    std::vector<std::string> macro{"addroleexp 22222222222222"};
    for (int i = 1; i <= 12; ++i) macro.push_back("finishbattle 1" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    macro.push_back("finishbattle 201");
    ASSERT_TRUE(frameUntil([&] { return debugWorld->commandCount("tester") >= expected.size() + macro.size(); }));
    const auto all = debugWorld->commands("tester");
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(expected.size()), all.end()), macro);
    EXPECT_TRUE(game->refusals().empty());

    // Switched off: the trigger area neither closes nor opens the console.
    switchDebug(0);
    ASSERT_TRUE(frameUntil([] { return !app::PlayerData::Instance().isDebugOpen; }));
    ui->toggle();
    EXPECT_TRUE(ui->debugContent->activeSelf());
    switchDebug(1);
    ASSERT_TRUE(frameUntil([] { return app::PlayerData::Instance().isDebugOpen; }));
    ui->toggle();
    EXPECT_FALSE(ui->debugContent->activeSelf());
}

TEST_F(DebugConsoleRoad, AConsoleWhoseTemplateOpensItStartsShown) {
    for (const bool open : {false, true}) {
        auto* console = engine::GameObject::create("Console");
        auto* content = engine::GameObject::create("Content", console);
        auto* ui = console->addComponent<debug::DebugUI>();
        ui->debugContent = content;
        ui->mIsDebug = open;
        frames(1);
        EXPECT_EQ(content->activeSelf(), open);
        engine::destroyNow(console);
    }
}

TEST_F(DebugConsoleRoad, AnAccountTheServerDoesNotTrustIsRefused) {
    connectAs("other");
    auto* console = engine::GameObject::create("Console");
    console->addComponent<debug::DebugCommands>();
    auto* ui = console->addComponent<debug::DebugUI>();
    frames(2);
    ui->dispatch("additem 1001 5");
    ASSERT_TRUE(frameUntil([&] { return !game->refusals().empty(); }));
    EXPECT_EQ(game->refusals()[0].code, err_code::ERR_MODULE_CLOSED_IN_CFG);
    EXPECT_EQ(game->refusals()[0].account, "other");
    EXPECT_TRUE(debugWorld->commands("other").empty());
}

TEST_F(DebugConsoleRoad, ServerRequestCommandsSendTheirBuildersMessages) {
    connectAs("tester");
    auto* console = engine::GameObject::create("Console");
    console->addComponent<debug::DebugCommands>();
    auto* ui = console->addComponent<debug::DebugUI>();
    frames(2);
    const std::size_t before = server.frameCount();
    // gc -1 does not parse as unsigned: nothing is sent for it.
    for (const char* line : {"friend", "gc 7", "gc -1", "kitchen", "firstbattle", "charge 1", "ab 3", "guildrank",
                             "titleno"})
        ui->dispatch(line);
    const std::vector<int> expected{3073, 14137, 11304, 1057, 12033, 13057, 14119, 16641};
    std::vector<int> sent;
    ASSERT_TRUE(frameUntil([&] {
        sent.clear();
        const auto all = server.frames();
        for (std::size_t i = before; i < all.size(); ++i)
            if (std::find(expected.begin(), expected.end(), all[i].id) != expected.end()) sent.push_back(all[i].id);
        return sent.size() >= expected.size();
    }));
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(debugWorld->commands("tester").empty());  // none went as a debug command
}

TEST(DebugCommands, EveryCommandHasOneKeyAndArgumentsAreParsedStrictly) {
    std::set<std::string> keys;
    for (const auto& c : debug::DebugCommands::catalogue())
        EXPECT_TRUE(keys.insert(c.name + "_" + std::to_string(c.parameters)).second) << c.name;
    EXPECT_TRUE(keys.count("log_0") && keys.count("log_1"));
    EXPECT_TRUE(keys.count("broadcast_1") && keys.count("broadcast_2"));
    EXPECT_EQ(keys.size(), 131u);
    EXPECT_EQ(debug::DebugCommands::parseIntOr0("00"), 0);
    EXPECT_EQ(debug::DebugCommands::parseIntOr0("x"), 0);
    EXPECT_EQ(debug::DebugCommands::parseInt("-12"), -12);
    EXPECT_THROW(debug::DebugCommands::parseInt("12x"), debug::CommandError);
    EXPECT_THROW(debug::DebugCommands::parseInt(""), debug::CommandError);
    EXPECT_THROW(debug::DebugCommands::parseUint("-1"), debug::CommandError);
    EXPECT_FLOAT_EQ(debug::DebugCommands::parseFloat("1.5"), 1.5f);
    EXPECT_EQ(debug::DebugUI::splitWords("a  b "), (std::vector<std::string>{"a", "", "b", ""}));
}

}  // namespace

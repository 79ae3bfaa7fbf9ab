// The debug world's record of the console lines it took, through a bare client: bounded for a
// long-running sandbox, each account's newest lines kept and every line counted, the accounts
// apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/debug_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;

TEST(DebugWorld, ABoundedRecordKeepsEachAccountsLastLinesAndCountsEvery) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "debug").empty());
    auto* debugWorld = dynamic_cast<testserver::DebugWorld*>(world->module("debug"));
    ASSERT_NE(debugWorld, nullptr);
    for (const char* account : {"ann", "bo"}) {
        testserver::PlayerState p = testserver::sampleAccount(account, account, account[0] == 'a' ? 20001 : 20002);
        p.debugCommands = true;
        world->addAccount(p);
    }
    auto ann = worldtest::loggedIn(server.port(), "ann");
    auto bo = worldtest::loggedIn(server.port(), "bo");
    auto say = [&](testserver::WorldClient& client, const std::string& line) {
        mc::PBDebugCommandReq req;
        req.set_command(line);
        client.send(mc::ID_COMMON_DEBUG, req);
    };
    say(*ann, "additem 1 1");
    ASSERT_TRUE(server.waitUntil([&] { return debugWorld->commandCount("ann") == 1; }));
    debugWorld->keepCommands(2);  // a bound set later trims what is there
    for (const char* line : {"log 1", "heroup 2", "addroleexp 3"}) say(*ann, line);
    say(*bo, "log 0");
    ASSERT_TRUE(server.waitUntil(
        [&] { return debugWorld->commandCount("ann") == 4 && debugWorld->commandCount("bo") == 1; }));
    EXPECT_EQ(debugWorld->commands("ann"), (std::vector<std::string>{"heroup 2", "addroleexp 3"}));
    EXPECT_EQ(debugWorld->commands("bo"), std::vector<std::string>{"log 0"});
    EXPECT_EQ(debugWorld->commandCount("nobody"), 0u);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

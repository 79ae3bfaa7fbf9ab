// The sample game world on the test server, through bare client connections: the login of an
// account with a role and of a new one through role creation, and the world's own refusals.
#include <gtest/gtest.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mc = module_core;

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        world = testserver::GameWorld::create(server);
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    }
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(WorldTest, AnAccountWithARoleLogsStraightInWithItsState) {
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    auto base = client.waitFor(mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    auto role = base->as<mc::PBMsgRoleBaseInfoRes>();
    ASSERT_TRUE(role);
    EXPECT_EQ(role->rolename(), "Su Yun");
    EXPECT_EQ(role->roleid(), 20001);
    EXPECT_EQ(role->numerical().gold(), 880);
    EXPECT_EQ(role->props_pack().player_pack_().grid_list_size(), 2);
    EXPECT_EQ(role->all_hero_info().hero_team_list().hero_team_size(), 2);
    EXPECT_TRUE(client.waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
    EXPECT_EQ(world->accountOf(0), "alice");
}

TEST_F(WorldTest, ANewAccountCreatesItsRoleAndATakenNameIsRefused) {
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("bob"));
    ASSERT_TRUE(client.waitFor(mc::ID_CREATE_ROLE_RES));
    ASSERT_TRUE(world->account("bob"));
    EXPECT_FALSE(world->account("bob")->hasRole);

    mc::PBMsgCreateRoleReq taken;
    taken.set_rolename("Su Yun");
    taken.set_leader(1);
    client.send(mc::ID_CREATE_ROLE_REQ, taken);
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client.errorCodes().back(), err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME);

    mc::PBMsgCreateRoleReq mine;
    mine.set_rolename("Yu Zhu");
    mine.set_leader(1);
    client.send(mc::ID_CREATE_ROLE_REQ, mine);
    auto base = client.waitFor(mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->as<mc::PBMsgRoleBaseInfoRes>()->rolename(), "Yu Zhu");
    auto bob = world->account("bob");
    EXPECT_TRUE(bob->hasRole);
    EXPECT_EQ(bob->leader, 1);
    EXPECT_NE(bob->roleId, 20001) << "every role has its own id";
}

TEST_F(WorldTest, RequestsAreCheckedBeforeAnyWorldSeesThem) {
    ASSERT_TRUE(testserver::installWorlds(*world, "campaign").empty());
    testserver::WorldClient stranger(server.port());
    module_battle::PBMsgEnterBattle enter;
    enter.set_battle_id(10101);
    stranger.send(module_battle::ID_C2S_ENTER_BATTLE, enter);  // before any login
    ASSERT_TRUE(stranger.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(stranger.errorCodes().back(), err_code::ERR_PLAYER_SESSION_FAIL);

    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    client.sendBody(module_battle::ID_C2S_ENTER_BATTLE, "\xff\xff\xff");  // no message
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client.errorCodes().back(), err_code::ERR_INVALID_PARAME);

    const auto refusals = world->refusals();
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].account, "");
    EXPECT_EQ(refusals[1].account, "alice");
    EXPECT_EQ(refusals[1].request, module_battle::ID_C2S_ENTER_BATTLE);
}

TEST(WorldModules, AnUnknownWorldNameInstallsNothing) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    const std::string problem = testserver::installWorlds(*world, "campaign,nowhere");
    EXPECT_NE(problem.find("unknown world \"nowhere\""), std::string::npos) << problem;
    EXPECT_TRUE(world->moduleNames().empty());
    EXPECT_TRUE(testserver::installWorlds(*world, "all").empty());
    EXPECT_EQ(world->moduleNames().size(), testserver::worldEntries().size());
}

}  // namespace

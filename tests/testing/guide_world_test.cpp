// The guide world keeps the client data a role sends (1049) and returns it in the role base of the
// next login, on a second connection; data past its bounds is refused and the stored data stays.
#include <gtest/gtest.h>

#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guide_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mc = module_core;
using testserver::WorldClient;

class GuideWorldTest : public ::testing::Test {
protected:
    GuideWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "guide").empty());
        world->addAccount(testserver::sampleAccount("newcomer", "Su Yun", 30001));
    }

    static mc::PBMsgChangeRoleClientDataReq data(std::vector<int> done, std::vector<int> pending) {
        mc::PBMsgChangeRoleClientDataReq req;
        for (int id : done) req.mutable_client_data()->mutable_guide_record()->add_guide_list(id);
        for (int id : pending) req.mutable_client_data()->add_guide_trigger(id);
        req.mutable_client_data()->mutable_story_record()->add_story_list(2);
        return req;
    }

    // The client data of the next login's role base.
    mc::PBRoleClientData nextLogin() {
        WorldClient again(server.port());
        EXPECT_TRUE(again.login("newcomer"));
        auto frame = again.waitFor(mc::ID_ROLE_BASE_RES);
        EXPECT_TRUE(frame);
        if (!frame) return {};
        auto base = frame->as<mc::PBMsgRoleBaseInfoRes>();
        return base ? base->client_data() : mc::PBRoleClientData{};
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(GuideWorldTest, TheClientDataComesBackAtTheNextLoginAndBadDataIsRefused) {
    {
        WorldClient first(server.port());
        ASSERT_TRUE(first.login("newcomer"));
        ASSERT_TRUE(first.waitFor(mc::ID_ROLE_BASE_RES));
        first.send(mc::ID_C2S_CHANGE_CLIENT_DATA_REQ, data({1}, {2}));
        first.send(mc::ID_C2S_CHANGE_CLIENT_DATA_REQ, data({1, 0}, {}));  // an id below 1
        ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 1; }));
    }
    const mc::PBRoleClientData back = nextLogin();
    ASSERT_EQ(back.guide_record().guide_list_size(), 1);
    EXPECT_EQ(back.guide_record().guide_list(0), 1);
    ASSERT_EQ(back.guide_trigger_size(), 1);
    EXPECT_EQ(back.guide_trigger(0), 2);
    EXPECT_EQ(back.story_record().story_list_size(), 1);
}

}  // namespace

// The welfare world's sign-in, new-player and time-limited claims through a bare client: each
// puts its items into the bag with the bag's notice ahead of the reply, and a claim the bag has
// no room for is refused, nothing given and the day left to claim.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/welfare_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace ma = module_active;
namespace mp = module_props;

// The gift in all the cases below, so counting this one item measures each claim.
constexpr std::int32_t kGiftItem = 40001;

struct ClaimCase {
    const char* what;
    // Takes the client as an argument because the table is built before any client exists; each
    // test passes in the one that start() has just logged in.
    std::function<void(testserver::WorldClient&)> send;
    protocol::MessageId reply;
    std::int32_t gained;
};

const ClaimCase kCases[] = {
    {"today's sign-in, below its VIP level: the count once",
     [](testserver::WorldClient& c) { c.sendBody(ma::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ, ""); },
     ma::ID_S2C_SIGNIN_AWARD_SIGNIN_RES, 5},
    {"the new-player day's second package",
     [](testserver::WorldClient& c) {
         // Index 1 is the second package, so packages count from zero, while the time-limited
         // request below names its second day as 2.
         ma::PBMsgLoginAwardObtainReq req;
         req.set_drop_index(1);
         c.send(ma::ID_C2S_LOGIN_AWARD_OBTAIN_REQ, req);
     },
     ma::ID_S2C_LOGIN_AWARD_OBTAIN_RES, 20},
    {"the time-limited second day",
     [](testserver::WorldClient& c) {
         ma::PBMsgConSigninGetAwardReq req;
         req.set_item_id(2);
         c.send(ma::ID_C2S_CONTINUOUS_GET_AWARD_REQ, req);
     },
     ma::ID_S2C_CONTINUOUS_GET_AWARD_RES, 4},
};

class WelfareClaimsWorldTest : public ::testing::Test {
protected:
    // Rebuilds server, world and account, so a claim made in one case cannot use up the day of the
    // next.
    void start(bool fullBag) {
        testserver::WorldSettings settings;
        settings.serverTimeMs = 1'700'000'000'000ULL;
        // A clock that stands still keeps the day from changing in the middle of a case.
        settings.clockMs = [] { return std::uint64_t{0}; };
        // The world was created on the old server, so client and world go before the assignment
        // below destroys it. On the first call both are still null and the resets do nothing.
        client.reset();
        world.reset();
        server = std::make_unique<testserver::TestServer>();
        world = testserver::GameWorld::create(*server, settings);
        world->addModule(std::make_unique<testserver::WelfareWorld>(*world));
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.vipLevel = 0;
        if (fullBag) {
            // A stack left in the bag could take the gift without a new grid. With it gone and the
            // limit equal to the grids that remain, no grid is free.
            std::erase_if(me.bag, [](const testserver::BagItem& g) { return g.itemId == kGiftItem; });
            me.bagLimit = static_cast<std::int32_t>(me.bag.size());
        }
        world->addAccount(me);
        client = worldtest::loggedIn(server->port(), "me");
    }
    std::int32_t held() const { return world->account("me")->itemCount(kGiftItem); }

    // Members are destroyed in reverse order, so client, world, server go down in the same order
    // as in start().
    std::unique_ptr<testserver::TestServer> server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(WelfareClaimsWorldTest, EachClaimPutsItsItemsInTheBagWithTheBagsNotice) {
    for (const ClaimCase& c : kCases) {
        SCOPED_TRACE(c.what);
        start(false);
        const std::int32_t before = held();
        c.send(*client);
        auto bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
        ASSERT_TRUE(bag);
        ASSERT_TRUE(client->waitFor(c.reply));
        ASSERT_EQ(bag->props_list_size(), 1);
        // A modify entry, since the sample bag already holds the item and its grid grows.
        EXPECT_EQ(bag->props_list(0).type(), module_define::E_NOTIFY_MODIFY);
        EXPECT_EQ(bag->props_list(0).props().props().props_info().props_info_id(), kGiftItem);
        // The notice carries the grid's new total, not the gain: a stack of 10 would read 15 after
        // the sign-in's 5.
        EXPECT_EQ(bag->props_list(0).props().props().props_info().props_num(), before + c.gained);
        EXPECT_EQ(held(), before + c.gained);
    }
}

TEST_F(WelfareClaimsWorldTest, AClaimTheBagHasNoRoomForGivesNothingAndStaysClaimable) {
    for (const ClaimCase& c : kCases) {
        SCOPED_TRACE(c.what);
        start(true);
        // Taken before the attempt, so the comparison at the end shows that the refusal recorded
        // no claim.
        const auto claimsBefore = dynamic_cast<testserver::WelfareWorld*>(world->module("welfare"))->claims("me");
        EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { c.send(*client); }), err_code::ERR_PROPS_PUSH_INTO_PACK);
        // start(true) removed every gift item, so even a partly given claim would show here.
        EXPECT_EQ(held(), 0);
        EXPECT_EQ(dynamic_cast<testserver::WelfareWorld*>(world->module("welfare"))->claims("me"), claimsBefore);
    }
}

}  // namespace

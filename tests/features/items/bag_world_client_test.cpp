// The bag through the real client against the test server's game world with the bag world
// installed: the purchase of bag places lowers the player's gold by its price and raises the
// bag limit, and a use takes from the bag and adds the silver, each from the world's notices;
// a purchase the account cannot pay is refused and changes neither side.
#include <gtest/gtest.h>

#include "features/items/item_requests.h"
#include "items_fixture.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/bag_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_modules.h"

namespace itemstest {
namespace {

using core::MsgID;
using features::items::ItemRequests;

// The client logged in as the demo's sample role (880 gold, 125000 silver, 12 silk threads at
// position 1, a bag of 100 places) on a world that answers the bag.
class BagWorldClientTest : public ItemsTest {
protected:
    void SetUp() override {
        loadConfig();
        world = testserver::GameWorld::create(server);
        ASSERT_TRUE(testserver::installWorlds(*world, "bag").empty());
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
        world->bindNextConnection("alice");
        app::installSessionHandlers();
        features::items::installItemHandlers();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        ASSERT_TRUE(testserver::connectNetManager(server));
        // The role base the login would bring, from the world's own state of the account.
        server.sendTo(0, testserver::TestServer::frame(
                             module_core::ID_ROLE_BASE_RES,
                             world->account("alice")->roleBase(world->settings().serverTimeMs)));
        ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().roleId == 20001; }));
    }
    testserver::PlayerState alice() const { return *world->account("alice"); }

    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(BagWorldClientTest, BuyingPlacesLowersTheGoldAndRaisesTheBagLimit) {
    app::PlayerData& player = app::PlayerData::Instance();
    ASSERT_EQ(player.gold, 880);
    ASSERT_EQ(player.bagLimit, 100);
    BusRecorder bus({MsgID::REFRESH_PACK_LIMIT, MsgID::UPDATE_ROLE_BASE_INFO});

    ASSERT_TRUE(ItemRequests::BagBuy(module_define::E_PLAYER_PACK));
    ASSERT_TRUE(updateUntil([&] {
        return bus.count(MsgID::REFRESH_PACK_LIMIT) > 0 &&
               bus.count(MsgID::UPDATE_ROLE_BASE_INFO) > 0;
    }));
    EXPECT_EQ(player.bagLimit, 100 + testserver::kBagPlacesPerPurchase);
    EXPECT_EQ(player.gold, 830) << "the first purchase costs 50";
    EXPECT_EQ(alice().value(module_props::NUMERICAL_GOLD), 830);
    EXPECT_EQ(alice().bagLimit, player.bagLimit);
    // The pack-size notice ended the request's wait: the next purchase may go.
    EXPECT_TRUE(ItemRequests::BagBuy(module_define::E_PLAYER_PACK));
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::REFRESH_PACK_LIMIT) > 1; }));
    ASSERT_TRUE(updateUntil([&] { return player.gold == 730; })) << player.gold;
    EXPECT_EQ(player.bagLimit, 110);
}

TEST_F(BagWorldClientTest, APurchaseTheAccountCannotPayChangesNeitherSide) {
    world->editAccount("alice", [](testserver::PlayerState& p) {
        p.values[module_props::NUMERICAL_GOLD] = 20;
    });
    const int gold = app::PlayerData::Instance().gold;
    ASSERT_TRUE(ItemRequests::BagBuy(module_define::E_PLAYER_PACK));
    ASSERT_TRUE(server.waitUntil([&] { return !world->refusals().empty(); }));
    // The error notice ends the request's wait, so the button is not left locked.
    EXPECT_TRUE(updateUntil([] {
        return !features::items::RequestGuard::Instance().pending(
            features::items::RequestGuard::kBagBuy);
    }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_GOLD_NOT_ENOUGH);
    EXPECT_EQ(app::PlayerData::Instance().bagLimit, 100);
    EXPECT_EQ(app::PlayerData::Instance().gold, gold);
    EXPECT_EQ(alice().bagLimit, 100);
    EXPECT_EQ(alice().value(module_props::NUMERICAL_GOLD), 20);
}

TEST_F(BagWorldClientTest, UsingPiecesTakesThemFromTheBagAndAddsTheSilver) {
    ASSERT_EQ(bag().GetPropNumById(40001, true), 12);
    BusRecorder bus({MsgID::PACK_UPDATE});
    ASSERT_TRUE(ItemRequests::ItemUse(1, 5));
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::PACK_UPDATE) > 0; }));
    EXPECT_EQ(bag().GetPropNumById(40001, true), 7);
    EXPECT_EQ(app::PlayerData::Instance().silver, 125000 + 5 * testserver::kBagUseSilver);
    EXPECT_EQ(alice().itemAt(1)->count, 7);
    // What the use gave is shown.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back(), "panels/GainPropPopup");
}

}  // namespace
}  // namespace itemstest

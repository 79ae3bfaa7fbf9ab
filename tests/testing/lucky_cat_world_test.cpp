// The lucky cat's world: the offer follows the VIP level and the purchases made; a purchase pays
// gold, adds the silver times the sample's critical factors (and the bonus when one runs) and
// sends gold and silver; a purchase over the day's limit or beyond the gold held is refused and
// changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/lucky_cat_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace ms = module_shop;
namespace mpr = module_props;
using testserver::LuckyCatWorld;

// Sets up a world with the lucky cat alone and one account already logged in, whose VIP level and
// gold are chosen so that the tests can reach both the day's limit and the end of the gold.
class LuckyCatWorldTest : public ::testing::Test {
protected:
    LuckyCatWorldTest() {
        world = testserver::GameWorld::create(server);
        // installWorlds answers with a text that is empty when the worlds were installed.
        EXPECT_TRUE(testserver::installWorlds(*world, "luckycat").empty());
        // The cast gives null if the module is absent or of another type, so each test asserts cat
        // before it goes on.
        cat = dynamic_cast<LuckyCatWorld*>(world->module("luckycat"));
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.vipLevel = 0;  // ten purchases a day
        // A purchase costs 20, so 250 gold covers the ten allowed purchases and leaves 50, which
        // is too little for three more.
        me.values[mpr::NUMERICAL_GOLD] = 250;
        world->addAccount(me);
        client = worldtest::loggedIn(server.port(), "me");
    }
    std::optional<ms::PBMsgMoneyGoodsInfoNotify> offer() {
        client->send(ms::ID_GET_MONEY_GOODS_CONSUME, ms::PBMsgMoneyGoodsConsumeGet{});
        return worldtest::await<ms::PBMsgMoneyGoodsInfoNotify>(*client, ms::ID_MONEY_GOODS_NOTIFY);
    }
    // The count goes out unchecked, so a test can also send 0 or more than the limit. The caller
    // waits for the answer.
    void buy(int n) {
        ms::PBMsgBuyMoneyGoodsReq req;
        req.set_buy_num(n);
        client->send(ms::ID_MONEY_GOODS_BUY, req);
    }
    // Reads the account as the world holds it, not what the client was told.
    std::int64_t value(std::int32_t type) const { return world->account("me")->value(type); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    LuckyCatWorld* cat = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(LuckyCatWorldTest, APurchasePaysGoldForSilverTimesItsFactorsAndTheOfferCountsIt) {
    ASSERT_NE(cat, nullptr);
    auto first = offer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->consume().props_list(0).props_num(), LuckyCatWorld::kGoldPerPurchase);
    // The price for many covers the purchases still open today: ten now, and six once four have
    // been made.
    EXPECT_EQ(first->multi_consume().props_list(0).props_num(), 10 * LuckyCatWorld::kGoldPerPurchase);
    EXPECT_EQ(first->drop_list().props_list(0).props_num(), LuckyCatWorld::kSilverPerPurchase);
    EXPECT_EQ(first->buy_num(), 0);
    EXPECT_EQ(first->buy_num_max(), 10);
    EXPECT_EQ(first->next_vip_lvl(), 1);
    EXPECT_EQ(first->next_vip_max_buy_num(), 15);
    // The world's clock stands at 22:13:20, between the day's bonus windows.
    EXPECT_EQ(first->buy_money_add().left_time(), 0) << "no bonus runs at this time of day";
    // 1'699'920'000 is midnight UTC of the clock's day. The next bonus is therefore due at noon of
    // the following day, since the current time, 80000 seconds into the day, is past the last
    // window.
    EXPECT_EQ(first->buy_money_add().next_time(), 1'699'920'000 + 86400 + 12 * 3600);

    const std::int64_t silver = value(mpr::NUMERICAL_SILVER);
    buy(4);
    auto res = worldtest::await<ms::PBMsgBuyMoneyGoodsRes>(*client, ms::ID_MONEY_GOODS_BUY_RES);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->res_info_size(), 1);
    ASSERT_EQ(res->res_info(0).drop_list().props_list_size(), 4);
    // One factor for each purchase, in order. They add up to 1 + 2 + 1 + 12 = 16, which is the
    // multiple of silver the account gains below, while the gold is paid four times without a
    // factor.
    EXPECT_EQ(std::vector<int>(res->crit().crit_num().begin(), res->crit().crit_num().end()),
              (std::vector<int>{1, 2, 1, 12}));
    EXPECT_EQ(res->res_info(0).drop_list().props_list(3).props_num(), 12 * LuckyCatWorld::kSilverPerPurchase);
    EXPECT_EQ(res->res_info(0).drop_list().props_list(0).props_type(), mpr::DROP_TYPE_NUMERICAL);
    auto numbers = worldtest::await<module_core::PBMsgRoleNumericalValueNotify>(*client, module_core::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(value(mpr::NUMERICAL_GOLD), 250 - 4 * LuckyCatWorld::kGoldPerPurchase);
    EXPECT_EQ(value(mpr::NUMERICAL_SILVER), silver + 16 * LuckyCatWorld::kSilverPerPurchase);
    EXPECT_EQ(cat->purchases("me"), 4);

    auto after = offer();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->buy_num(), 4);
    EXPECT_EQ(after->multi_consume().props_list(0).props_num(), 6 * LuckyCatWorld::kGoldPerPurchase);
    EXPECT_TRUE(world->refusals().empty()) << world->refusals().back().why;
}

TEST_F(LuckyCatWorldTest, ASwitchedOnBonusIsOfferedAndAddedToEachPurchase) {
    ASSERT_NE(cat, nullptr);
    // The bonus is switched on directly in the module, so the test does not depend on the time of
    // day.
    cat->setBonus({1, 3700, 0, 50});
    auto o = offer();
    ASSERT_TRUE(o);
    ASSERT_TRUE(o->has_buy_money_add());
    EXPECT_EQ(o->buy_money_add().left_time(), 3700);
    EXPECT_EQ(o->buy_money_add().add_per(), 50);
    buy(1);
    auto res = worldtest::await<ms::PBMsgBuyMoneyGoodsRes>(*client, ms::ID_MONEY_GOODS_BUY_RES);
    ASSERT_TRUE(res);
    // The first purchase has the factor 1, so the 50 percent bonus stands alone: three halves of
    // the plain silver.
    EXPECT_EQ(res->res_info(0).drop_list().props_list(0).props_num(), LuckyCatWorld::kSilverPerPurchase * 3 / 2);
}

TEST_F(LuckyCatWorldTest, PurchasesOverTheLimitOrTheGoldAreRefusedAndChangeNothing) {
    ASSERT_NE(cat, nullptr);
    buy(11);  // the day allows ten
    buy(0);
    // A body that cannot be parsed is refused with the same code as a count of 0.
    client->sendBody(ms::ID_MONEY_GOODS_BUY, "\xff\xff");
    // Waiting here shows that the three refusals used up nothing: the full ten can still be bought
    // next.
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 3; }));
    buy(10);  // 200 of the 250 gold
    ASSERT_TRUE(client->waitFor(ms::ID_MONEY_GOODS_BUY_RES));
    buy(1);  // none left
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 4; }));
    // Level 1 raises the limit from 10 to 15, so the next refusal can come from the gold and not
    // from the limit.
    world->editAccount("me", [](testserver::PlayerState& p) { p.vipLevel = 1; });
    // Read after the ten purchases, so these are the amounts the refused one must leave alone.
    const std::int64_t gold = value(mpr::NUMERICAL_GOLD), silver = value(mpr::NUMERICAL_SILVER);
    // Three cost 60 against the 50 held. The request is refused as a whole; the two that could be
    // paid are not bought.
    buy(3);  // five more allowed now, but 50 gold pays only two
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 5; }));

    EXPECT_EQ(worldtest::refusalCodes(*world),
              (std::vector<std::int32_t>{err_code::ERR_SHOP_BUY_NUM_FULL, err_code::ERR_INVALID_PARAME,
                                         err_code::ERR_INVALID_PARAME, err_code::ERR_SHOP_BUY_NUM_FULL,
                                         err_code::ERR_GOLD_NOT_ENOUGH}));
    EXPECT_EQ(cat->purchases("me"), 10);
    EXPECT_EQ(value(mpr::NUMERICAL_GOLD), gold);
    EXPECT_EQ(value(mpr::NUMERICAL_SILVER), silver);
}

}  // namespace

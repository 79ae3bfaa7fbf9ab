// The shop world's currency shops and single offers through a bare client: the goods of each
// currency shop with their renewal, purchases paid in the shop's currency (the guild's from the
// member's contribution), paid refreshes with a token or gold, the common offer of one item and
// its purchase, purchases of goods another world sells passed on to it; and every refusal with
// its code, the account left as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/shop_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace mp = module_props;
namespace ms = module_shop;
using testserver::PlayerState;
using testserver::WorldClient;
using worldtest::await;

// Takes a plain number and casts it, so a test can also ask for a type that has no currency shop,
// such as 5 in the refusal cases.
ms::PBMsgArenaShopGoodsReq goodsOf(std::int32_t shopType) {
    ms::PBMsgArenaShopGoodsReq r;
    r.set_shop_type(static_cast<ms::eShopType>(shopType));
    return r;
}

// The count is the number of times the goods are bought in one request, so the price and the items
// received are both multiplied by it.
ms::PBMsgArenaShopGoodsBuyReq buy(std::int32_t shopType, std::int32_t goodsId, std::int32_t num = 1) {
    ms::PBMsgArenaShopGoodsBuyReq r;
    r.set_shop_type(static_cast<ms::eShopType>(shopType));
    r.set_goods_id(goodsId);
    r.set_goods_num(num);
    return r;
}

ms::PBMsgArenaShopRefreshReq refreshOf(std::int32_t shopType) {
    ms::PBMsgArenaShopRefreshReq r;
    r.set_shop_type(static_cast<ms::eShopType>(shopType));
    return r;
}

// This message takes the shop type as a plain number, so no cast is needed. The lookup goes by
// item; the goods id needed for a purchase comes back in the reply.
ms::PBMsgPropsGoodsInfoReq offerOf(std::int32_t itemId, std::int32_t shopType = ms::SHOP_TYPE_COMMON) {
    ms::PBMsgPropsGoodsInfoReq r;
    r.set_info_id(itemId);
    r.set_shop_type(shopType);
    return r;
}

// Names no shop: the goods id alone decides which offer is meant, and which world answers when
// several handle the request.
ms::PBMsgPropsGoodsBuyReq buyInPack(std::int32_t goodsId, std::int32_t num = 1) {
    ms::PBMsgPropsGoodsBuyReq r;
    r.set_goods_id(goodsId);
    r.set_num(num);
    return r;
}

// Keeps the order of the list, so a comparison with the result checks the order of the goods as
// well as which ones are there.
std::vector<std::int32_t> goodsIds(const ms::PBShopGoodsList& list) {
    std::vector<std::int32_t> out;
    for (const auto& g : list.shop_goods()) out.push_back(g.goods_id());
    return out;
}

// Alice (the sample role: 880 gold, a bag of 100 places) with currency for every currency shop,
// on a world with the guild and the shop, its clock driven by the test.
class ShopWorldTest : public ::testing::Test {
protected:
    // The guild world goes in before the shop world, whose guild shop is paid from the
    // contribution kept there. The clock is a callback that reads nowMs at every call, so a test
    // moves the server's time by assigning that field.
    ShopWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "guild").empty());
        testserver::ShopWorldSettings settings;
        settings.clockMs = [this] { return nowMs; };
        world->addModule(std::make_unique<testserver::ShopWorld>(*world, settings));
        PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
        alice.values[mp::NUMERICAL_HONOUR] = 500;
        alice.values[mp::NUMERICAL_WEIWANG] = 400;
        alice.values[mp::NUMERICAL_BEAD] = 300;
        alice.values[mp::NUMERICAL_PET_SOUL_X] = 300;
        world->addAccount(alice);
    }
    // Logging in happens here and not in the constructor because the ASSERT macros return from the
    // function, which a constructor does not allow. Each test starts once the role's base data has
    // arrived.
    void SetUp() override {
        client = std::make_unique<WorldClient>(server.port());
        ASSERT_TRUE(client->login("alice"));
        ASSERT_TRUE(client->waitFor(mc::ID_ROLE_BASE_RES));
    }
    // Returns a copy of the account as it is now. A test has to call it again after a request to
    // see what changed, and may keep an earlier result as the state before.
    PlayerState alice() const { return *world->account("alice"); }
    // Needs the guild world installed, as the constructor does; without it the cast gives a null
    // pointer that is dereferenced here.
    testserver::GuildWorld& guilds() { return *dynamic_cast<testserver::GuildWorld*>(world->module("guild")); }
    // Seats alice straight in the server's state, without a join request, so no reply has to be
    // awaited before the test goes on.
    void joinGuild(std::int32_t contribution) {
        world->editAccount("alice", [&](PlayerState& p) { guilds().seatSampleMember(p, contribution); });
    }

    // In milliseconds, while the replies give renewal times in seconds; the tests convert between
    // the two. Declared first so that it is destroyed last and outlives the world whose clock
    // reads it.
    std::uint64_t nowMs = 1'700'000'000'000ULL;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> client;
};

// One pass per currency: look at the stock, buy its first goods once, then look again. The four
// shops share one account and connection, so a purchase in one must not disturb the next.
TEST_F(ShopWorldTest, EachCurrencyShopSellsForItsCurrencyIntoTheBagAndCountsThePurchase) {
    struct Case {
        std::int32_t shopType, currency, goodsId, itemId, price;
    } cases[] = {{3, mp::NUMERICAL_HONOUR, 301, 40002, 100},
                 {8, mp::NUMERICAL_WEIWANG, 801, 40002, 80},
                 {9, mp::NUMERICAL_BEAD, 901, 21707, 60},
                 {10, mp::NUMERICAL_PET_SOUL_X, 1001, 21707, 50}};
    // Two of the shops sell item 40002 and two sell 21707, so the balance and the item count are
    // read afresh in each pass instead of being assumed to start at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shopType);
        client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(c.shopType));
        auto goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
        ASSERT_TRUE(goods);
        EXPECT_EQ(goods->shop_type(), c.shopType);
        // Guards the access to the first goods below, which would be out of range on an empty
        // stock.
        ASSERT_GE(goods->arena_goods().shop_goods_size(), 1);
        EXPECT_EQ(goods->arena_goods().shop_goods(0).goods_id(), c.goodsId);
        EXPECT_EQ(goods->arena_goods().shop_goods(0).goods_consume().props_list(0).props_id(), c.currency);
        // The clock is divided by 1000 to compare seconds with seconds; the next renewal has to
        // lie ahead of the present.
        EXPECT_GT(goods->refresh_time(), static_cast<std::int64_t>(nowMs / 1000));

        const std::int64_t had = alice().value(c.currency);
        const std::int32_t held = alice().itemCount(c.itemId);
        client->send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(c.shopType, c.goodsId));
        // A purchase also announces the changed currency in a notify of its own, beside the reply
        // to the request.
        ASSERT_TRUE(client->waitFor(mc::ID_PLAYER_NUMERICAL_NOTIFY));
        auto res = await<ms::PBMsgArenaShopGoodsBuyRes>(*client, ms::ID_ARENA_SHOP_GOODS_BUY_RES);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->code(), 0);
        EXPECT_EQ(res->goods_id(), c.goodsId);
        EXPECT_EQ(res->shop_type(), c.shopType);
        ASSERT_EQ(res->goods_info().shop_goods_size(), 1);
        // The reply carries the bought goods with the new count already in them, so a client can
        // redraw that one entry without asking for the stock again.
        EXPECT_EQ(res->goods_info().shop_goods(0).goods_buy_num(), 1);
        EXPECT_EQ(res->drop_list().props_list(0).props_info_id(), c.itemId);
        // For the first case, 500 honour less the price of 100 leaves 400.
        EXPECT_EQ(alice().value(c.currency), had - c.price);
        EXPECT_EQ(alice().itemCount(c.itemId), held + 1);
        // The next goods reply counts the purchase.
        client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(c.shopType));
        goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
        ASSERT_TRUE(goods);
        EXPECT_EQ(goods->arena_goods().shop_goods(0).goods_buy_num(), 1);
    }
    EXPECT_TRUE(world->refusals().empty());
}

// Contribution is not one of the account's plain currencies: it is read through the guild world,
// so this shop gets its own test in place of a row among the others.
TEST_F(ShopWorldTest, TheGuildShopSellsToMembersForTheirContribution) {
    joinGuild(120);
    client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(ms::SHOP_TYPE_GUILD));
    // The member's contribution comes first, so the shop's money line shows it.
    auto values = await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->numerical().guild().guild_contribution(), 120);
    auto goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goodsIds(goods->arena_goods()), (std::vector<std::int32_t>{401, 402}));

    // Two of goods 401 at 50 each cost 100 of the 120, which leaves the 20 checked in the notify,
    // in the guild world and in the event.
    client->send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_GUILD, 401, 2));
    values = await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->numerical().guild().guild_contribution(), 20);
    ASSERT_TRUE(await<ms::PBMsgArenaShopGoodsBuyRes>(*client, ms::ID_ARENA_SHOP_GOODS_BUY_RES));
    EXPECT_EQ(guilds().contributionOf(alice()), 20);
    EXPECT_EQ(alice().itemCount(40004), 2);
    // The shop world also records each purchase for readers on the server's side. The amount paid
    // is the total for the request, 100, not the price of one.
    const auto events = dynamic_cast<testserver::ShopWorld*>(world->module("shop"))->currencyShopEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].shopType, ms::SHOP_TYPE_GUILD);
    EXPECT_EQ(events[0].paid, 100);
    EXPECT_EQ(events[0].left, 20);
}

// A refresh takes a token while the account holds one, else gold, and brings the next stock
// with nothing bought; a stock whose renewal time passed gives way to the next one by itself.
TEST_F(ShopWorldTest, RefreshesTakeATokenOrGoldAndStocksRenewOnTheirTime) {
    // Exactly one token, so that the first refresh uses it up and the second has to fall back to
    // gold.
    world->editAccount("alice", [](PlayerState& p) { p.addItem(testserver::kArenaShopToken, 1); });
    client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(ms::SHOP_TYPE_ARENA));
    auto goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->refresh_consume().props_list(0).props_info_id(), testserver::kArenaShopToken);
    EXPECT_EQ(goodsIds(goods->arena_goods()), (std::vector<std::int32_t>{301, 302}));
    // Kept to show further down that refreshing by hand does not bring the renewal forward.
    const std::int32_t renewAt = goods->refresh_time();

    client->send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(ms::SHOP_TYPE_ARENA));
    auto refreshed = await<ms::PBMsgArenaShopRefreshRes>(*client, ms::ID_ARENA_SHOP_REFRESH_RES);
    ASSERT_TRUE(refreshed);
    // The stock moves on from 301 and 302 to 303 and 304. The second refresh comes back to the
    // first pair, so the stocks take turns.
    EXPECT_EQ(goodsIds(refreshed->arena_goods()), (std::vector<std::int32_t>{303, 304}));
    EXPECT_EQ(alice().itemCount(testserver::kArenaShopToken), 0);
    // The token is gone: the next refresh is priced and paid in gold.
    EXPECT_EQ(refreshed->refresh_consume().props_list(0).props_info_id(), mp::NUMERICAL_GOLD);
    client->send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(ms::SHOP_TYPE_ARENA));
    refreshed = await<ms::PBMsgArenaShopRefreshRes>(*client, ms::ID_ARENA_SHOP_REFRESH_RES);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(goodsIds(refreshed->arena_goods()), (std::vector<std::int32_t>{301, 302}));
    // Only the second refresh cost gold: 880 - 20 = 860. Had the token refresh been charged too,
    // 840 would be left.
    EXPECT_EQ(alice().value(mp::NUMERICAL_GOLD), 880 - 20);

    // Bought so that the count has something to lose when the stock renews. Goods 302 is the
    // second entry, hence index 1 below.
    client->send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_ARENA, 302));
    ASSERT_TRUE(await<ms::PBMsgArenaShopGoodsBuyRes>(*client, ms::ID_ARENA_SHOP_GOODS_BUY_RES));
    client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(ms::SHOP_TYPE_ARENA));
    goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->arena_goods().shop_goods(1).goods_buy_num(), 1);
    // Greater than one second less, which means no earlier than the first renewal time; an equal
    // time passes.
    EXPECT_GT(goods->refresh_time(), renewAt - 1);
    // Past the renewal time: the next stock, nothing bought, renewing again in the future.
    nowMs = static_cast<std::uint64_t>(goods->refresh_time()) * 1000 + 1;
    // The clock now stands one millisecond past the renewal. No refresh is sent: asking for the
    // goods is enough to get the next stock.
    client->send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(ms::SHOP_TYPE_ARENA));
    goods = await<ms::PBMsgArenaShopGoodsRes>(*client, ms::ID_ARENA_SHOP_GOODS_RES);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goodsIds(goods->arena_goods()), (std::vector<std::int32_t>{303, 304}));
    for (const auto& g : goods->arena_goods().shop_goods()) EXPECT_EQ(g.goods_buy_num(), 0);
    EXPECT_GT(goods->refresh_time(), static_cast<std::int64_t>(nowMs / 1000));
}

// The bag's way to an item it lacks: the common offer that sells it, with its limit and what
// was bought, then its purchase for gold straight into the bag.
TEST_F(ShopWorldTest, TheCommonOfferOfAnItemAndItsPurchaseFromTheBag) {
    // Asks by the item that is lacking, not by goods. The reply names goods 3, the id that the
    // purchase below has to send.
    client->send(ms::ID_PROPS_GOODS_INFO_REQ, offerOf(testserver::kSampleBoxKeyItem));
    auto offer = await<ms::PBMsgPropsGoodsInfoRes>(*client, ms::ID_PROPS_GOODS_INFO_RES);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->shop_type(), ms::SHOP_TYPE_COMMON);
    EXPECT_EQ(offer->shop_goods().goods_id(), 3);
    EXPECT_EQ(offer->shop_goods().goods_num_limit(), 5);
    EXPECT_EQ(offer->shop_goods().goods_buy_num(), 0);

    client->send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(3));
    auto bought = await<ms::PBMsgPropsGoodsBuyRes>(*client, ms::ID_PROPS_GOODS_BUY_RES);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->code(), 0);
    EXPECT_EQ(bought->shop_goods().goods_buy_num(), 1);
    EXPECT_EQ(bought->drop_list().props_list(0).props_info_id(), testserver::kSampleBoxKeyItem);
    EXPECT_EQ(alice().itemCount(testserver::kSampleBoxKeyItem), 1);
    // The offer costs 30 gold, so 880 becomes 850.
    EXPECT_EQ(alice().value(mp::NUMERICAL_GOLD), 880 - 30);
    // Asked again because the purchase reply alone would not show that the count is kept for later
    // requests.
    client->send(ms::ID_PROPS_GOODS_INFO_REQ, offerOf(testserver::kSampleBoxKeyItem));
    offer = await<ms::PBMsgPropsGoodsInfoRes>(*client, ms::ID_PROPS_GOODS_INFO_RES);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->shop_goods().goods_buy_num(), 1);
}

// Goods the shop world does not sell (another world's tokens) go to the handler installed
// before it, which answers them; with none, they are refused as unknown.
TEST(ShopWorldChain, GoodsTheShopDoesNotSellGoOnToTheWorldThatSellsThemOrAreRefused) {
    // Each pass builds its own server, world and account, so neither the purchase count nor the
    // refusals of the first pass reach the second.
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "with another world" : "alone");
        testserver::TestServer server;
        auto world = testserver::GameWorld::create(server);
        std::vector<std::int32_t> passedOn;
        if (another) {
            // Has to be registered before the shop world is added: the shop takes over the request
            // and hands on what it does not sell to the handler it found there.
            world->handle(ms::ID_PROPS_GOODS_BUY_REQ, [&](testserver::Session&, const testserver::ClientFrame& f) {
                passedOn.push_back(f.as<ms::PBMsgPropsGoodsBuyReq>()->goods_id());
                ms::PBMsgPropsGoodsBuyRes res;
                // An empty answer will do, since the test only counts the replies and looks at
                // which goods were passed on.
                return testserver::Reply{{testserver::TestServer::frame(ms::ID_PROPS_GOODS_BUY_RES, res)}};
            });
        }
        world->addModule(std::make_unique<testserver::ShopWorld>(*world));
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
        WorldClient client(server.port());
        ASSERT_TRUE(client.login("alice"));
        // The foreign goods go first and the shop's own right behind them, so the pass without
        // another world also shows that a refusal does not stop the next request from being
        // served.
        client.send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(7001));
        client.send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(3));
        ASSERT_TRUE(client.waitFor(ms::ID_PROPS_GOODS_BUY_RES));
        // With the other world both purchases are answered, so a second reply must come. Alone,
        // 7001 brings an error notice and only goods 3 brings a reply.
        if (another) {
            ASSERT_TRUE(client.waitFor(ms::ID_PROPS_GOODS_BUY_RES));
            // Goods 3 is missing from the list because the shop sells it and does not pass it on.
            EXPECT_EQ(passedOn, std::vector<std::int32_t>{7001});
            EXPECT_TRUE(world->refusals().empty());
        } else {
            client.drain();
            EXPECT_EQ(client.errorCodes(), std::vector<std::int32_t>{err_code::ERR_SHOP_CANN_FIND_GOODS});
        }
        // One key in both passes: the shop's own purchase went through once whatever became of the
        // other.
        EXPECT_EQ(world->account("alice")->itemCount(testserver::kSampleBoxKeyItem), 1);
    }
}

// ---- refusals ----

struct ShopRefusalCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    std::string name;
    // Runs on the account before the state to compare with is taken, so its own changes do not
    // count as changes made by the request.
    std::function<void(PlayerState&)> setup;
    std::function<void(WorldClient&)> send;
    // The id that the server's refusal record must name, which ties the error to the request that
    // caused it.
    protocol::MessageId request;
    std::int32_t code;
    // Has a default, and stands last, so that the cases outside a guild can leave it out of their
    // braces.
    bool member = false;  // alice is a member of the open guild first
};

// Found by GoogleTest when it prints a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ShopRefusalCase& c, std::ostream* os) { *os << c.name; }

// A callable that does nothing, where an empty std::function would throw once the edit calls it.
const auto nothing = [](PlayerState&) {};

// Runs when the tests are registered, before any fixture exists, so a case can only describe its
// setup and its request as functions to be called later.
std::vector<ShopRefusalCase> refusalCases() {
    // Captures the id and the message by value: the returned function is called long after this
    // one has ended.
    auto send = [](protocol::MessageId id, auto message) {
        return [id, message](WorldClient& c) { c.send(id, message); };
    };
    // Empties a single currency, so that the purchase fails for want of that one and the case
    // tells the shops' error codes apart.
    auto none = [](std::int32_t type) { return [type](PlayerState& p) { p.values[type] = 0; }; };
    // Each case breaks one condition and meets the others. Goods 303 exist but belong to the next
    // stock; two of goods 401 cost 100 against a contribution of 60; six of offer 3 pass its limit
    // of 5; 10 gold is short of its price of 30; a bag limit equal to the bag's size leaves no
    // free place. The malformed body is sent as raw bytes because a typed message would serialize
    // into one that parses.
    return {
        {"AShopTypeWithoutACurrencyShop", nothing, send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(5)),
         ms::ID_ARENA_SHOP_GOODS_REQ, err_code::ERR_SHOP_NOT_FOUND},
        {"TheGuildShopOutsideAGuild", nothing, send(ms::ID_ARENA_SHOP_GOODS_REQ, goodsOf(ms::SHOP_TYPE_GUILD)),
         ms::ID_ARENA_SHOP_GOODS_REQ, err_code::ERR_ROLE_NOT_IN_GUILD},
        {"BuyingFromTheGuildShopOutsideAGuild", nothing,
         send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_GUILD, 401)), ms::ID_ARENA_SHOP_GOODS_BUY_REQ,
         err_code::ERR_ROLE_NOT_IN_GUILD},
        {"GoodsNotInTheStock", nothing, send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_ARENA, 303)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_SHOP_CANN_FIND_GOODS},
        {"GoodsBoughtUp", nothing, send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_ARENA, 301, 3)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_SHOP_BUY_NUM_FULL},
        {"TooLittleHonour", none(mp::NUMERICAL_HONOUR), send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(3, 301)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_ROLE_HONOUR_NOT_ENOUGH},
        {"TooLittleContribution", nothing, send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(4, 401, 2)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_ROLE_CONTRIBUTION_NOT_ENOUGH, true},
        {"TooLittlePrestige", none(mp::NUMERICAL_WEIWANG), send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(8, 801)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_ROLE_WEIWANG_NOT_ENOUGH},
        {"TooFewBeads", none(mp::NUMERICAL_BEAD), send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(9, 901)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_ROLE_BEAD_NOT_ENOUGH},
        {"TooFewPetSouls", none(mp::NUMERICAL_PET_SOUL_X), send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(10, 1001)),
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_PET_SOUL_X_NOT_ENOUGH},
        {"AFullBag", [](PlayerState& p) { p.bagLimit = static_cast<std::int32_t>(p.bag.size()); },
         send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(3, 302)), ms::ID_ARENA_SHOP_GOODS_BUY_REQ,
         err_code::ERR_PACK_AMOUNT_MAX_LIMIT},
        {"ARefreshWithoutTokenOrGold", none(mp::NUMERICAL_GOLD), send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(3)),
         ms::ID_ARENA_SHOP_REFRESH_REQ, err_code::ERR_GOLD_NOT_ENOUGH},
        {"ARefreshOfNoShop", nothing, send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(1)),
         ms::ID_ARENA_SHOP_REFRESH_REQ, err_code::ERR_SHOP_NOT_FOUND},
        {"AnOfferOfAnItemNoOfferSells", nothing, send(ms::ID_PROPS_GOODS_INFO_REQ, offerOf(40003)),
         ms::ID_PROPS_GOODS_INFO_REQ, err_code::ERR_SHOP_CANN_FIND_GOODS},
        {"BuyingUnknownGoodsFromTheBag", nothing, send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(7001)),
         ms::ID_PROPS_GOODS_BUY_REQ, err_code::ERR_SHOP_CANN_FIND_GOODS},
        {"BuyingPastTheOffersLimitFromTheBag", nothing, send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(3, 6)),
         ms::ID_PROPS_GOODS_BUY_REQ, err_code::ERR_SHOP_BUY_NUM_FULL},
        {"BuyingFromTheBagWithTooLittleGold", [](PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 10; },
         send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(3)), ms::ID_PROPS_GOODS_BUY_REQ, err_code::ERR_GOLD_NOT_ENOUGH},
        {"AMalformedPurchase", nothing,
         [](WorldClient& c) { c.sendBody(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, "\xff\xff\xff"); },
         ms::ID_ARENA_SHOP_GOODS_BUY_REQ, err_code::ERR_INVALID_PARAME},
    };
}

// Takes the world, the account and the login from the fixture and adds only GetParam, so every
// case starts from a fresh server.
class ShopWorldRefusalTest : public ShopWorldTest, public ::testing::WithParamInterface<ShopRefusalCase> {};

TEST_P(ShopWorldRefusalTest, IsAnsweredWithItsCodeAndChangesNothing) {
    const ShopRefusalCase& c = GetParam();
    // Seating comes before the snapshot, so that joining the guild is part of the state that must
    // stay the same.
    if (c.member) joinGuild(60);
    ASSERT_TRUE(world->editAccount("alice", c.setup));
    // The whole account as JSON, so a change to any field written there is caught, not just one to
    // the currency or item of the case.
    const nlohmann::json before = testserver::toJson(alice());
    c.send(*client);
    ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE));
    // Compares the full list, so a second error notice for the same request would fail as well.
    EXPECT_EQ(client->errorCodes(), std::vector<std::int32_t>{c.code});
    const auto refusals = world->refusals();
    // Stops the test if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals.back().request, c.request);
    EXPECT_FALSE(refusals.back().why.empty());
    EXPECT_EQ(testserver::toJson(alice()), before);
    if (c.member) {
        EXPECT_EQ(guilds().contributionOf(alice()), 60);
    }
    // A refused purchase or refresh must not show up in the record as if it had been paid.
    EXPECT_TRUE(dynamic_cast<testserver::ShopWorld*>(world->module("shop"))->currencyShopEvents().empty());
}

// Names each test after its case; by default they would only be numbered.
INSTANTIATE_TEST_SUITE_P(Cases, ShopWorldRefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<ShopRefusalCase>& info) { return info.param.name; });

// A count at the top of its range after a first purchase is refused as past the limit, in each
// shop that counts purchases, and changes nothing.
// A purchase of the common shop's first goods.
ms::PBMsgShopBuyReq shopBuy(std::int32_t num) {
    ms::PBMsgShopBuyReq r;
    r.set_shop_type(ms::SHOP_TYPE_COMMON);
    r.set_goods_id(1);
    r.set_goods_num(num);
    return r;
}

// The purchase of one comes first for a reason: 1 + 2147483647 no longer fits a 32-bit count, so a
// limit check that added the two in that type would overflow. With nothing bought yet the sum
// would still fit and the case would prove nothing.
TEST_F(ShopWorldTest, ACountAtTheTopOfItsRangeAfterAPurchaseIsRefusedAsPastTheLimit) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::function<void(std::int32_t)> send;
        // The reply that confirms the first purchase of one; the second purchase must bring an
        // error instead.
        protocol::MessageId accepted;
    };
    const Case cases[] = {
        {"the shop", [&](std::int32_t n) { client->send(ms::ID_SHOP_BUY_REQ, shopBuy(n)); }, ms::ID_SHOP_BUY_RES},
        {"a currency shop", [&](std::int32_t n) { client->send(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, buy(ms::SHOP_TYPE_ARENA, 301, n)); },
         ms::ID_ARENA_SHOP_GOODS_BUY_RES},
        {"the bag's offer", [&](std::int32_t n) { client->send(ms::ID_PROPS_GOODS_BUY_REQ, buyInPack(3, n)); },
         ms::ID_PROPS_GOODS_BUY_RES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send(1);
        ASSERT_TRUE(client->waitFor(c.accepted));
        // Taken after the accepted purchase, so the comparison covers only what the refused one
        // did.
        const nlohmann::json before = testserver::toJson(alice());
        EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { c.send(kMost); }), err_code::ERR_SHOP_BUY_NUM_FULL);
        EXPECT_EQ(testserver::toJson(alice()), before);
    }
}

// A refresh of a shop that takes tokens only is refused while the account holds none.
TEST(ShopWorldTokens, ARefreshPricedInTokensOnlyIsRefusedWithoutOne) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    testserver::ShopWorldSettings settings;
    // A gold price of 0 means that the shop takes no gold, not that a refresh is free. It is set
    // before the settings are handed to the shop world.
    for (auto& shop : settings.currencyShops) shop.refreshGold = 0;
    world->addModule(std::make_unique<testserver::ShopWorld>(*world, settings));
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    client.send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(ms::SHOP_TYPE_KUNGFU));
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    // The account has gold but no token, so the code must speak of missing items, not of missing
    // gold, and the 880 gold stays.
    EXPECT_EQ(client.errorCodes(), std::vector<std::int32_t>{err_code::ERR_PROPS_NOT_ENOUGH});
    EXPECT_EQ(world->account("alice")->value(mp::NUMERICAL_GOLD), 880);
}

// A long-running sandbox keeps only the last purchases and refreshes, numbered among all, so that
// a reader that follows the record goes on from where it stopped.
// A purchase whose answer goes down with the line: the server has charged and counted it; the
// same frame sent again on the next connection of the session gets the same answer, and nothing
// is charged twice. A new frame for the same offer is a new purchase.
TEST_F(ShopWorldTest, APurchaseWhoseAnswerTheLineLostIsAnsweredAgainForTheSameFrameOnly) {
    const std::int64_t goldBefore = alice().value(mp::NUMERICAL_GOLD);
    world->dropAfterAnswer(ms::ID_SHOP_BUY_REQ, false, true);
    // Read before sending, because the send uses up this number and the retry has to carry the
    // same one.
    const std::uint32_t sequence = client->nextSequence();
    client->send(ms::ID_SHOP_BUY_REQ, shopBuy(1));
    // Waits for the first connection to close, so that the charge below is read after the server
    // has dealt with the request.
    ASSERT_TRUE(server.waitUntil([this] { return !server.isOpen(0); })) << "the line went down";
    // Measured instead of written out, so the test holds whatever the goods cost.
    const std::int64_t charged = goldBefore - alice().value(mp::NUMERICAL_GOLD);
    EXPECT_GT(charged, 0) << "the server took the gold";
    client->drain();
    for (const auto& frame : client->received()) EXPECT_NE(frame.id, ms::ID_SHOP_BUY_RES) << "the answer was lost";

    WorldClient again(server.port());
    // Session and sequence number together make this the same frame to the server. There is no new
    // login: the second connection carries on the session of the first.
    again.setSession(client->session());
    again.setNextSequence(sequence);
    again.send(ms::ID_SHOP_BUY_REQ, shopBuy(1));
    ASSERT_TRUE(again.waitFor(ms::ID_SHOP_BUY_RES)) << "the retry gets the answer";
    EXPECT_EQ(goldBefore - alice().value(mp::NUMERICAL_GOLD), charged) << "charged once";
    EXPECT_TRUE(again.errorCodes().empty());

    // The body is the same but the sequence number has moved on, so this counts as a new purchase
    // and is charged again.
    again.send(ms::ID_SHOP_BUY_REQ, shopBuy(1));
    ASSERT_TRUE(again.waitFor(ms::ID_SHOP_BUY_RES));
    EXPECT_EQ(goldBefore - alice().value(mp::NUMERICAL_GOLD), 2 * charged) << "a new frame buys again";
}

TEST_F(ShopWorldTest, ABoundedEventRecordKeepsTheLastAndNumbersThemAmongAll) {
    auto& shops = *dynamic_cast<testserver::ShopWorld*>(world->module("shop"));
    // The bound is three and five refreshes follow, so the first two drop out while the numbering
    // still counts them.
    shops.keepCurrencyShopEvents(3);
    for (int i = 0; i < 5; ++i) {
        client->send(ms::ID_ARENA_SHOP_REFRESH_REQ, refreshOf(ms::SHOP_TYPE_ARENA));
        ASSERT_TRUE(await<ms::PBMsgArenaShopRefreshRes>(*client, ms::ID_ARENA_SHOP_REFRESH_RES));
    }
    // The gold left after each refresh of 20 tells them apart.
    auto goldLeft = [](const std::vector<testserver::CurrencyShopEvent>& events) {
        std::vector<std::int64_t> out;
        for (const auto& e : events) out.push_back(e.left);
        return out;
    };
    // Five refreshes at 20 take the gold from 880 through 860, 840, 820 and 800 to 780. The record
    // keeps the last three, which are numbers 2, 3 and 4.
    EXPECT_EQ(goldLeft(shops.currencyShopEvents()), (std::vector<std::int64_t>{820, 800, 780}));
    // Starts at a value no answer here can give, so a call that failed to set it would show.
    std::size_t from = 99;
    // Event 0 is gone, so the reader gets what is left and learns from the returned number that it
    // starts at 2: two events were missed.
    EXPECT_EQ(goldLeft(shops.currencyShopEventsFrom(0, &from)), (std::vector<std::int64_t>{820, 800, 780}));
    EXPECT_EQ(from, 2u);  // the first two are gone
    // A number still in the record is served from exactly there: event 4 is the last, with 780
    // left.
    EXPECT_EQ(goldLeft(shops.currencyShopEventsFrom(4, &from)), (std::vector<std::int64_t>{780}));
    EXPECT_EQ(from, 4u);
    // Five is the number of events so far, so nothing is there yet. The position comes back
    // unchanged, and a reader can ask with it again later.
    EXPECT_TRUE(shops.currencyShopEventsFrom(5, &from).empty());
    EXPECT_EQ(from, 5u);
}

// A long-running sandbox bounds each account's record of its draws and soul-box rolls too: the
// newest are kept, the counts go on, and what the draws gave is untouched by the bound.
TEST_F(ShopWorldTest, BoundedDrawRecordsKeepTheLastOfEachAccountAndCountEvery) {
    auto& shops = *dynamic_cast<testserver::ShopWorld*>(world->module("shop"));
    // Provides silver and gold well beyond the sample role's, so that no draw or roll below is
    // refused for want of money.
    world->editAccount("alice", [](PlayerState& p) {
        p.values[mp::NUMERICAL_SILVER] = 1'000'000;
        p.values[mp::NUMERICAL_GOLD] = 10'000;
        p.vipLevel = 10;
    });
    // Made before any bound is set, so that there is an older draw for the bound and the later
    // draws to push out.
    client->send(ms::ID_CARD_SHOP_BUY_REQ, [] {
        ms::PBMsgShopBuyCardReq req;
        req.set_card_shop(ms::SHOP_CARD_SILVER_TEN);
        return req;
    }());
    ASSERT_TRUE(await<ms::PBMsgShopBuyCardRes>(*client, ms::ID_CARD_SHOP_BUY_RES));
    shops.keepDraws(2);  // a bound set later trims what is there
    // Three single draws and three single soul-box rolls in turn, which shows that the two records
    // are kept apart though one bound covers both.
    for (int i = 0; i < 3; ++i) {
        ms::PBMsgShopBuyCardReq req;
        req.set_card_shop(ms::SHOP_CARD_SILVER_ONE);
        client->send(ms::ID_CARD_SHOP_BUY_REQ, req);
        ASSERT_TRUE(await<ms::PBMsgShopBuyCardRes>(*client, ms::ID_CARD_SHOP_BUY_RES));
        client->send(module_active::ID_C2S_ROLL_SOUL_BOX_ONE_TIME_REQ, module_active::PBMsgRollSoulBoxOneTimeReq());
        ASSERT_TRUE(await<module_active::PBMsgRollSoulBoxOneTimeRes>(*client,
                                                                     module_active::ID_S2C_ROLL_SOUL_BOX_ONE_TIME_RES));
    }
    client->send(module_active::ID_C2S_ROLL_SOUL_BOX_TEN_TIMES_REQ, module_active::PBMsgRollSoulBoxTenTimesReq());
    ASSERT_TRUE(await<module_active::PBMsgRollSoulBoxTenTimesRes>(*client,
                                                                  module_active::ID_S2C_ROLL_SOUL_BOX_TEN_TIMES_RES));
    // Requests are counted, not cards: the ten-card draw is one and the three single draws make
    // four. The bound of 2 does not lower the count.
    EXPECT_EQ(shops.drawCount("alice"), 4u);
    EXPECT_EQ(shops.draws("alice"), (std::vector<std::int32_t>{ms::SHOP_CARD_SILVER_ONE, ms::SHOP_CARD_SILVER_ONE}));
    EXPECT_EQ(shops.soulBoxRollCount("alice"), 4u);
    // The rolls were 1, 1, 1 and 10. A roll of ten is one entry holding its size, so the last two
    // entries are 1 and 10 and the count is 4.
    EXPECT_EQ(shops.soulBoxRolls("alice"), (std::vector<std::int32_t>{1, 10}));
    // A name with no draws gives a count of zero, not an error.
    EXPECT_EQ(shops.drawCount("nobody"), 0u);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

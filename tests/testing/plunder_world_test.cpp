// The plunder world's goods through a bare client: a token or an avoid-war item bought for gold
// lands in the bag with its notices and is counted in the later offers; purchases the state does
// not allow are refused and change nothing; a won fight that took a fragment is followed by the
// treasures' update notice.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/plunder_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace mpl = module_plunder;
namespace mpr = module_props;
namespace ms = module_shop;
using testserver::PlayerState;
using testserver::WorldClient;

// The items the two goods put in the bag: goods 7001 gives the token and goods 7002 the avoid-war
// item. Requests name the goods id, while the bag counts by these item ids.
constexpr std::int32_t kToken = 21706, kAvoid = 20804;

// Alice (the sample role: 880 gold) on a world with the plunder world alone; no tokens are handed
// out on the first entry.
class PlunderWorldTest : public ::testing::Test {
protected:
    PlunderWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::PlunderWorldSettings settings;
        settings.tokens = 0;
        // Two pieces of each goods may be bought, which the limit tests rely on: three at once, or
        // one after two, is too many.
        settings.buyLimit = 2;
        world->addModule(std::make_unique<testserver::PlunderWorld>(*world, settings));
        PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
        // Set to the level at which plundering opens, so that the level cannot be the cause of a
        // refusal.
        alice.level = testserver::kPlunderOpenLevel;
        world->addAccount(alice);
    }
    void SetUp() override { client = worldtest::loggedIn(server.port(), "alice"); }
    // Returns a copy, so a state kept from before a request does not change with the account.
    PlayerState alice() const { return *world->account("alice"); }
    // Only sends. Each caller waits for the answer or the refusal it expects, as both can follow.
    void buy(std::int32_t goods, std::int32_t num = 1) {
        ms::PBMsgPropsGoodsBuyReq req;
        req.set_goods_id(goods);
        req.set_num(num);
        client->send(ms::ID_PROPS_GOODS_BUY_REQ, req);
    }
    // Without an answer it returns an empty message, so the caller's checks fail on default values
    // instead of on a missing one.
    mpl::PBPlunderEnterRes enter() {
        client->send(mpl::ID_PLUNDER_ENTER_REQ, mpl::PBPlunderEnterReq{});
        auto res = worldtest::await<mpl::PBPlunderEnterRes>(*client, mpl::ID_PLUNDER_ENTER_RES);
        return res ? *res : mpl::PBPlunderEnterRes{};
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // A pointer because the logged-in client is made in SetUp, after the constructor has added the
    // account.
    std::unique_ptr<WorldClient> client;
};

// Buys one of each goods and follows it through the bag notice, the answer, the account and the
// offers asked for afterwards.
TEST_F(PlunderWorldTest, BoughtGoodsLandInTheBagAndAreCountedInTheOffers) {
    const mpl::PBPlunderEnterRes first = enter();
    ASSERT_EQ(first.avoid_token().goods_id(), 7002);
    // Has to hold before the next lines, which read the first entry of the list.
    ASSERT_EQ(first.avoid_token().goods_consume().props_list_size(), 1);  // priced
    EXPECT_EQ(first.avoid_token().goods_consume().props_list(0).props_id(), mpr::NUMERICAL_GOLD);
    EXPECT_EQ(first.avoid_token().goods_consume().props_list(0).props_num(), 50);
    EXPECT_EQ(first.avoid_token().goods_buy_num(), 0);

    // What one purchase should lead to; gold is the balance after it, not the price.
    struct Case {
        std::int32_t goods, item, gold;
    };
    // The order matters because the balance runs on: 880 - 20 = 860 after the token, then 860 - 50
    // = 810 after the avoid-war item.
    for (const Case& c : {Case{7001, kToken, 880 - 20}, Case{7002, kAvoid, 880 - 20 - 50}}) {
        SCOPED_TRACE(c.goods);
        buy(c.goods);
        // The bag notice is awaited ahead of the answer to the purchase.
        auto bag = worldtest::await<mpr::PBMsgPropsNotify>(*client, mpr::ID_PROPS_NOTIFY);
        ASSERT_TRUE(bag);
        auto res = worldtest::await<ms::PBMsgPropsGoodsBuyRes>(*client, ms::ID_PROPS_GOODS_BUY_RES);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->code(), 0);
        ASSERT_EQ(res->drop_list().props_list_size(), 1);
        EXPECT_EQ(res->drop_list().props_list(0).props_id(), c.item);
        EXPECT_EQ(res->shop_goods().goods_id(), c.goods);
        EXPECT_EQ(res->shop_goods().goods_buy_num(), 1);
        EXPECT_EQ(alice().itemCount(c.item), 1);
        EXPECT_EQ(alice().value(mpr::NUMERICAL_GOLD), c.gold);
    }
    // The later offers carry the purchases made.
    client->send(mpl::ID_PLUNDER_TOKEN_GOODS_INFO_REQ, mpl::PBMsgPlunderTokenGoodsInfoReq{});
    auto token = worldtest::await<mpl::PBMsgPlunderTokenGoodsInfoRes>(*client, mpl::ID_PLUNDER_TOKEN_GOODS_INFO_RES);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->shop_goods().goods_buy_num(), 1);
    // Entering again shows 1 where the first entry showed 0, so the count is kept by the world and
    // not only sent with the purchase.
    EXPECT_EQ(enter().avoid_token().goods_buy_num(), 1);
}

// One purchase that must be refused: setup changes the account beforehand, goods and num make the
// request, and code is the single refusal expected.
struct RefusalCase {
    std::string name;
    std::function<void(PlayerState&)> setup;
    std::int32_t goods, num;
    std::int32_t code;
};

// gtest calls this to show the parameter; otherwise it would print the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PlunderWorldRefusals : public PlunderWorldTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PlunderWorldRefusals, LeaveTheAccountAsItWas) {
    const RefusalCase& c = GetParam();
    world->editAccount("alice", c.setup);
    // Taken after setup has run, so that the change made by the case itself is not mistaken for an
    // effect of the purchase.
    const PlayerState before = alice();
    buy(c.goods, c.num);
    // Waits on the world's own list, which the lines below then read.
    ASSERT_TRUE(server.waitUntil([&] { return !world->refusals().empty(); }));
    // Comparing the whole list also catches a second refusal for the same request.
    EXPECT_EQ(worldtest::refusalCodes(*world), std::vector<std::int32_t>{c.code});
    EXPECT_EQ(alice().value(mpr::NUMERICAL_GOLD), before.value(mpr::NUMERICAL_GOLD));
    EXPECT_EQ(alice().itemCount(kToken), before.itemCount(kToken));
    EXPECT_EQ(alice().itemCount(kAvoid), before.itemCount(kAvoid));
}

// Each case breaks one rule and keeps the others: 19 gold is one short of the token's 20, and
// three avoid-war items at 50 each cost 150, well within 880, so only the limit of 2 stands in the
// way.
INSTANTIATE_TEST_SUITE_P(
    Plunder, PlunderWorldRefusals,
    ::testing::Values(
        RefusalCase{"goods the plunder world does not sell", [](PlayerState&) {}, 9999, 1,
                    err_code::ERR_SHOP_CANN_FIND_GOODS},
        RefusalCase{"not enough gold", [](PlayerState& p) { p.values[mpr::NUMERICAL_GOLD] = 19; }, 7001, 1,
                    err_code::ERR_GOLD_NOT_ENOUGH},
        RefusalCase{"more than the purchases left", [](PlayerState&) {}, 7002, 3, err_code::ERR_SHOP_BUY_NUM_FULL},
        RefusalCase{"a purchase of none", [](PlayerState&) {}, 7001, 0, err_code::ERR_INVALID_PARAME}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names, so "not enough gold"
        // becomes "not_enough_gold". Two cases must not end up with the same name after the
        // replacement.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The limit counts pieces and not requests: one purchase of two uses it up, and the next single
// token is refused.
TEST_F(PlunderWorldTest, ThePurchasesRunOutAtTheLimit) {
    buy(7001, 2);
    ASSERT_TRUE(client->waitFor(ms::ID_PROPS_GOODS_BUY_RES));
    buy(7001);
    ASSERT_TRUE(server.waitUntil([&] { return !world->refusals().empty(); }));
    EXPECT_EQ(worldtest::refusalCodes(*world), std::vector<std::int32_t>{err_code::ERR_SHOP_BUY_NUM_FULL});
    EXPECT_EQ(alice().itemCount(kToken), 2);
    // Two tokens at 20 each; the refused third took nothing.
    EXPECT_EQ(alice().value(mpr::NUMERICAL_GOLD), 880 - 40);
}

// A challenge needs a token and none is handed out here, so one is bought first. Its fragment then
// has to appear in the bag, in the treasure's update and in the fight report's own message.
TEST_F(PlunderWorldTest, AFightThatTookAFragmentPushesTheTreasures) {
    enter();
    buy(7001);
    ASSERT_TRUE(client->waitFor(ms::ID_PROPS_GOODS_BUY_RES));
    mpl::PBPlunderChallengeResultReq req;
    req.set_role_id(101);
    req.set_target_type(mpl::EM_NPC);
    req.set_plunder_frag_id(50102);
    client->send(mpl::ID_PLUNDER_CHALLENG_INFO_REQ, req);
    // The spent token's place holds the fragment now: the bag notice reports it as changed only.
    auto bag = worldtest::await<mpr::PBMsgPropsNotify>(*client, mpr::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 1);
    EXPECT_NE(bag->props_list(0).type(), module_define::E_NOTIFY_DELETE);
    auto notice = worldtest::await<mpl::PBPlunderUpdateNotify>(*client, mpl::ID_PLUNDER_UPDATE_NOTIFY);
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->props_list().props_list_size(), 1);
    const mpl::PBPlunderFragListInfo& treasure = notice->props_list().props_list(0);
    ASSERT_EQ(treasure.frag_list_size(), 4);
    // The treasure lists all four of its fragments, held or not; the one just won is the second.
    EXPECT_EQ(treasure.frag_list(1).plunder_frag_id(), 50102);
    EXPECT_EQ(treasure.frag_list(1).plunder_frag_num(), 1);
    // The report names the player by her team's lead (the sample role chose none at creation),
    // so the result popup can draw her card.
    auto result = worldtest::await<mpl::PBPlunderChallengeResultRes>(*client, mpl::ID_PLUNDER_CHALLENG_RESULT_RES);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->end_report().role_display1().role_name(), "Su Yun");
    EXPECT_EQ(result->end_report().role_display1().main_hero_id(), 1001);
}

// A long-running sandbox bounds each account's record of its challenges: the newest are kept
// and the count goes on, while every challenge still takes its token.
TEST_F(PlunderWorldTest, ABoundedChallengeRecordKeepsTheLastAndCountsEvery) {
    enter();
    // One token for each of the four challenges below, so that the count of 0 at the end shows
    // every fight was charged.
    world->editAccount("alice", [](PlayerState& p) { p.addItem(kToken, 4); });
    auto& plunder = *dynamic_cast<testserver::PlunderWorld*>(world->module("plunder"));
    // Set before the first challenge. Only the stored records are limited by it, not the count.
    plunder.keepChallenges(2);
    for (std::int32_t target : {101, 102, 101, 102}) {
        mpl::PBPlunderChallengeResultReq req;
        req.set_role_id(target);
        req.set_target_type(mpl::EM_NPC);
        req.set_plunder_frag_id(50102);
        client->send(mpl::ID_PLUNDER_CHALLENG_INFO_REQ, req);
        // Each result is awaited before the next challenge, so the records are stored in the order
        // of the loop.
        ASSERT_TRUE(client->waitFor(mpl::ID_PLUNDER_CHALLENG_RESULT_RES));
    }
    EXPECT_EQ(plunder.challengeCount("alice"), 4u);
    const auto kept = plunder.challenges("alice");
    ASSERT_EQ(kept.size(), 2u);
    // Of 101, 102, 101, 102 the last two remain, with the older one first.
    EXPECT_EQ(kept[0].targetId, 101);
    EXPECT_EQ(kept[1].targetId, 102);
    EXPECT_EQ(alice().itemCount(kToken), 0) << "every challenge took its token";
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

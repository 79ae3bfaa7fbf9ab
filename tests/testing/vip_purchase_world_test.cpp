// The charge world's VIP purchases through a bare client (with the arena, guild, hunt and exam
// worlds that own the counts): the offer of each kind at the account's
// VIP level (price, yield, used and allowed, the next level allowing more), a purchase that pays
// diamonds and puts its yield in the owner's state with the owner's notice, the refusals (none
// left, diamonds short, an unknown kind, no guild) leaving everything as it was, and the count
// starting again on the next day. Also the login's module switches and the chat face a charge
// to VIP 1 unlocks.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/where_go_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace mp = module_props;
using testserver::ChargeWorld;
using worldtest::await;

class VipPurchaseWorldTest : public ::testing::Test {
protected:
    VipPurchaseWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_EQ(testserver::installWorlds(*world, "charge,arena,guild,wherego,kungfu"), "");
        charge = dynamic_cast<ChargeWorld*>(world->module("charge"));
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.vipLevel = 2;
        me.values[mp::NUMERICAL_GOLD] = 1000;
        world->addAccount(me);
        client = worldtest::loggedIn(server.port(), "me");
        // The login's notices are taken, so that each wait below reads what a purchase sent.
        client->drain();
        const std::vector<testserver::ServerFrame> login = client->received();
        for (const auto& frame : login) client->waitFor(frame.id, std::chrono::milliseconds(1));
    }
    std::optional<mc::PBMsgVipBuyInfoRes> offer(std::int32_t kind, std::int32_t param = 0) {
        mc::PBMsgVipBuyInfoReq req;
        req.set_buy_type(kind);
        req.set_param(param);
        client->send(mc::ID_VIP_BUY_INFO_REQ, req);
        return await<mc::PBMsgVipBuyInfoRes>(*client, mc::ID_VIP_BUY_INFO_RES);
    }
    void buy(std::int32_t kind, std::int32_t param = 0) {
        mc::PBMsgVipBuyReq req;
        req.set_buy_type(kind);
        req.set_param(param);
        client->send(mc::ID_VIP_BUY_REQ, req);
    }
    std::int32_t refusedBuy(std::int32_t kind) {
        return worldtest::refusedCode(*world, *client, [&] { buy(kind); });
    }
    std::int64_t value(std::int32_t type) const { return world->account("me")->value(type); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    ChargeWorld* charge = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(VipPurchaseWorldTest, TheOfferFollowsTheVipLevelAndThePurchasesOfTheDay) {
    ASSERT_NE(charge, nullptr);
    // Stamina at VIP 2: three a day, four at VIP 3; the parameter comes back as it was sent.
    auto stamina = offer(1, 77);
    ASSERT_TRUE(stamina);
    EXPECT_EQ(stamina->buy_type(), 1);
    EXPECT_EQ(stamina->param(), 77);
    EXPECT_EQ(stamina->cur_buy_num(), 0);
    EXPECT_EQ(stamina->max_buy_num(), 3);
    EXPECT_EQ(stamina->next_vip_lvl(), 3);
    EXPECT_EQ(stamina->next_vip_max_buy_num(), 4);
    ASSERT_EQ(stamina->consume().props_list_size(), 1);
    EXPECT_EQ(stamina->consume().props_list(0).props_info_id(), mp::NUMERICAL_GOLD);
    EXPECT_EQ(stamina->consume().props_list(0).props_num(), 20);
    ASSERT_EQ(stamina->drop().props_list_size(), 1);
    EXPECT_EQ(stamina->drop().props_list(0).props_num(), 60);

    // The growth fund below its VIP level cannot be bought at all; the level that opens it is next.
    auto fund = offer(12);
    ASSERT_TRUE(fund);
    EXPECT_LT(fund->max_buy_num(), 0);
    EXPECT_EQ(fund->next_vip_lvl(), 3);
    EXPECT_EQ(fund->next_vip_max_buy_num(), 1);

    // At the top of the VIP ladder no level allows more.
    world->editAccount("me", [](testserver::PlayerState& p) { p.vipLevel = 8; });
    auto top = offer(1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->max_buy_num(), 10);
    EXPECT_EQ(top->next_vip_lvl(), 0);

    // An unknown kind is refused.
    EXPECT_EQ(worldtest::refusedCode(*world, *client,
                                     [&] {
                                         mc::PBMsgVipBuyInfoReq req;
                                         req.set_buy_type(99);
                                         client->send(mc::ID_VIP_BUY_INFO_REQ, req);
                                     }),
              err_code::ERR_VIP_BUY_TYPE_ERROR);
}

TEST_F(VipPurchaseWorldTest, StaminaPurchasesPayRisingPricesUntilNoneIsLeftAndStartAgainNextDay) {
    ASSERT_NE(charge, nullptr);
    const std::int64_t energy = value(mp::NUMERICAL_ENERGY);
    // Three purchases at 20, 30 and 40 diamonds, each with the numerical notice of both values.
    for (int i = 0; i < 3; ++i) {
        buy(1);
        auto notice = await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->numerical().energy().energy(), energy + 60 * (i + 1));
    }
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 1000 - 20 - 30 - 40);
    EXPECT_EQ(value(mp::NUMERICAL_ENERGY), energy + 180);
    EXPECT_EQ(charge->purchasesToday("me", 1), 3);
    auto used = offer(1);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->cur_buy_num(), 3);
    EXPECT_EQ(used->consume().props_list(0).props_num(), 50);

    // None left: refused, nothing paid.
    EXPECT_EQ(refusedBuy(1), err_code::ERR_VIP_LVL_NOT_ENOUGH);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 910);

    // The next day the count starts again.
    charge->passTime(86400);
    auto next = offer(1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->cur_buy_num(), 0);
    EXPECT_EQ(next->consume().props_list(0).props_num(), 20);
}

TEST_F(VipPurchaseWorldTest, RefusalsLeaveDiamondsCountsAndOwnersAsTheyWere) {
    ASSERT_NE(charge, nullptr);
    auto* arena = dynamic_cast<testserver::ArenaWorld*>(world->module("arena"));
    ASSERT_NE(arena, nullptr);
    // Diamonds short.
    world->editAccount("me", [](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 5; });
    const std::int32_t tokens = arena->tokensOf("me");
    EXPECT_EQ(refusedBuy(3), err_code::ERR_GOLD_NOT_ENOUGH);
    EXPECT_EQ(arena->tokensOf("me"), tokens);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 5);
    EXPECT_EQ(charge->purchasesToday("me", 3), 0);
    // An unknown kind.
    EXPECT_EQ(refusedBuy(99), err_code::ERR_VIP_BUY_TYPE_ERROR);
    // The guild boss's fights for a player in no guild: the guild world refuses, nothing is paid.
    world->editAccount("me", [](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 1000; });
    EXPECT_EQ(refusedBuy(44), err_code::ERR_ROLE_HAD_NO_GUILD);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 1000);
    EXPECT_EQ(charge->purchasesToday("me", 44), 0);
    // The growth fund below its VIP level.
    EXPECT_EQ(refusedBuy(12), err_code::ERR_VIP_LVL_NOT_ENOUGH);
    // A body that is not a purchase's.
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { client->sendBody(mc::ID_VIP_BUY_REQ, "\xff\xff"); }),
              err_code::ERR_INVALID_PARAME);
}

TEST_F(VipPurchaseWorldTest, EachKindsYieldGoesToItsOwnerWithTheOwnersNotice) {
    ASSERT_NE(charge, nullptr);
    auto* arena = dynamic_cast<testserver::ArenaWorld*>(world->module("arena"));
    ASSERT_NE(arena, nullptr);
    // Arena fights: the arena's tokens (a first entry's five, never entered yet) and its activity
    // notice.
    const std::int32_t tokens = testserver::ArenaWorldSettings{}.tokens;
    buy(3);
    auto listed = await<mc::PBMsgActiveListNotify>(*client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->active_list_size(), 1);
    EXPECT_EQ(listed->active_list(0).red_point(), tokens + 5);
    EXPECT_EQ(arena->tokensOf("me"), tokens + 5);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 980);

    // Plunder tokens: the token item in the bag, with the bag notice.
    const std::int32_t held = world->account("me")->itemCount(21706);
    buy(36);
    ASSERT_TRUE(client->waitFor(mp::ID_PROPS_NOTIFY));
    EXPECT_EQ(world->account("me")->itemCount(21706), held + 1);

    // The guild boss: one more fight of the day, with the boss screen's state.
    testserver::GuildWorld* guilds = dynamic_cast<testserver::GuildWorld*>(world->module("guild"));
    ASSERT_NE(guilds, nullptr);
    module_guild::PBMsgJoinGuildReq join;
    join.set_join_type(1);
    join.set_guild_id(testserver::kOpenGuildId);
    client->send(module_guild::ID_JOIN_GUILD_REQ, join);
    ASSERT_TRUE(client->waitFor(module_guild::ID_JOIN_GUILD_RES));
    buy(44);
    auto boss = await<module_guild::PBMsgEnterGuildBossRes>(*client, module_guild::ID_ENTER_GUILD_BOSS_RES);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->remain_num(), testserver::GuildWorld::kBossFights + 1);

    // A hunt reset: the hunt's entry with one more reset left.
    buy(29);
    auto hunt = await<module_find_emperor::PBEnterEmperorRes>(*client, module_find_emperor::ID_ENTER_EMPEROR_RES);
    ASSERT_TRUE(hunt);
    EXPECT_EQ(hunt->remain_reset_num(), testserver::WhereGoWorldSettings{}.resets + 1);

    // An exam reset: the exam activity's count of resets left.
    buy(35);
    auto exam = await<mc::PBMsgActiveListNotify>(*client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
    ASSERT_TRUE(exam);
    ASSERT_EQ(exam->active_list_size(), 1);
    EXPECT_EQ(exam->active_list(0).red_point(), testserver::KungfuWorldSettings{}.resets + 1);
    auto* kungfu = dynamic_cast<testserver::KungfuWorld*>(world->module("kungfu"));
    ASSERT_NE(kungfu, nullptr);
    EXPECT_EQ(kungfu->exam("me").resets, testserver::KungfuWorldSettings{}.resets + 1);

    // The growth fund at its VIP level: bought once, with the fund's notice, then none left.
    world->editAccount("me", [](testserver::PlayerState& p) { p.vipLevel = 3; });
    const std::int64_t gold = value(mp::NUMERICAL_GOLD);
    buy(12);
    auto fund = await<module_active::PBMsgGrowUpAwardNotify>(*client, module_active::ID_S2C_GROW_UP_AWARD_NOTIFY);
    ASSERT_TRUE(fund);
    EXPECT_EQ(fund->buy_flag(), 1);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), gold - 500);
    EXPECT_EQ(refusedBuy(12), err_code::ERR_VIP_LVL_NOT_ENOUGH);
}

// The login's module switches: VIP and charge on for every account, the console for a debug
// account only, and the VIP switch off for an account whose setting turns it off.
TEST(VipModuleSwitchTest, TheLoginSwitchesVipAndChargeOnUnlessTheAccountTurnsVipOff) {
    struct Case {
        const char* account;
        bool vipOpen, debug;
        std::set<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"plain", true, false, {{12, 1}, {14, 1}}},
        {"tester", true, true, {{12, 1}, {14, 1}, {18, 1}}},
        {"hidden", false, false, {{12, 0}, {14, 1}}},
    };
    for (const Case& c : cases) {
        testserver::TestServer server;
        auto world = testserver::GameWorld::create(server);
        testserver::PlayerState state = testserver::sampleAccount(c.account, c.account, 7100);
        state.vipOpen = c.vipOpen;
        state.debugCommands = c.debug;
        world->addAccount(state);
        auto client = worldtest::loggedIn(server.port(), c.account);
        auto modules = await<mc::PBMsgModuleStatusNotify>(*client, mc::ID_S2C_MODULE_STATUS_NOTIFY);
        ASSERT_TRUE(modules) << c.account;
        std::set<std::pair<int, int>> statuses;
        for (const auto& s : modules->module_status()) statuses.insert({s.module_type(), s.status()});
        EXPECT_EQ(statuses, c.expected) << c.account;
    }
}

// A charge that raises the account from VIP 0 to VIP 1 unlocks the sample face 2; a later charge
// that reaches no new face level sends none.
TEST(VipFaceTest, AChargeReachingVipOneSendsTheFacesItUnlocks) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "charge"), "");
    auto* charge = dynamic_cast<ChargeWorld*>(world->module("charge"));
    ASSERT_NE(charge, nullptr);
    testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
    me.vipLevel = 0;
    world->addAccount(me);
    std::vector<testserver::StoreOrder> orders;
    charge->setStore([&orders] { return orders; });
    auto client = worldtest::loggedIn(server.port(), "me");

    orders.push_back({"1:android:me:vermilion.diamond.30", "vermilion.diamond.30", "300"});
    client->send(mc::ID_C2S_CHARGE_END, mc::PBMsgC2SChargeEndReq{});
    ASSERT_TRUE(client->waitFor(module_charge::ID_CHARGE_STATUS_NOTIFY));
    auto faces = await<module_chat::PBMsgChatExpressionNotify>(*client, module_chat::ID_CHAT_EXPRESSION_NOTIFY);
    ASSERT_TRUE(faces);
    EXPECT_EQ(std::vector<int>(faces->expression_list().begin(), faces->expression_list().end()),
              std::vector<int>{2});
    EXPECT_EQ(world->account("me")->vipLevel, 1);

    orders.push_back({"1:android:me:vermilion.diamond.30", "vermilion.diamond.30", "300"});
    client->send(mc::ID_C2S_CHARGE_END, mc::PBMsgC2SChargeEndReq{});
    ASSERT_TRUE(client->waitFor(module_charge::ID_CHARGE_STATUS_NOTIFY));
    client->drain();
    int faceNotices = 0;
    for (const auto& frame : client->received())
        if (frame.id == module_chat::ID_CHAT_EXPRESSION_NOTIFY) ++faceNotices;
    EXPECT_EQ(faceNotices, 1);
}

}  // namespace

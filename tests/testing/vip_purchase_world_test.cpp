// The charge world's VIP purchases through a bare client (with the arena, guild, hunt, exam,
// lucky cat, campaign, shop, guild match and exchange shop worlds that own the counts): the offer
// of each kind at the account's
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
#include "protocol/module_battle.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/event_shop_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/lucky_cat_world.h"
#include "testing/server/world/shop_world.h"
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
        EXPECT_EQ(testserver::installWorlds(*world, "charge,arena,guild,wherego,kungfu,luckycat,campaign,shop,match,eventshop"),
                  "");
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
    std::int32_t refusedBuy(std::int32_t kind, std::int32_t param = 0) {
        return worldtest::refusedCode(*world, *client, [&] { buy(kind, param); });
    }
    std::int32_t refusedOffer(std::int32_t kind, std::int32_t param) {
        return worldtest::refusedCode(*world, *client, [&] {
            mc::PBMsgVipBuyInfoReq req;
            req.set_buy_type(kind);
            req.set_param(param);
            client->send(mc::ID_VIP_BUY_INFO_REQ, req);
        });
    }
    void joinOpenGuild() {
        module_guild::PBMsgJoinGuildReq join;
        join.set_join_type(1);
        join.set_guild_id(testserver::kOpenGuildId);
        client->send(module_guild::ID_JOIN_GUILD_REQ, join);
        ASSERT_TRUE(client->waitFor(module_guild::ID_JOIN_GUILD_RES));
    }
    template <typename World>
    World* owner(const char* name) {
        return dynamic_cast<World*>(world->module(name));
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

// The kinds whose counts live in other worlds, at VIP 2 with nothing bought: what was used and
// what this level and the next level allowing more allow, and the price. The owners' own counts
// (the lucky cat's purchases a level, the elite battle's resets) set the numbers of theirs.
TEST_F(VipPurchaseWorldTest, TheOwnersKindsOfferTheirCountsAtTheVipLevel) {
    ASSERT_NE(charge, nullptr);
    struct Case {
        const char* what;
        std::int32_t kind, param;
        std::int32_t allowed, nextLevel, nextAllowed, price, yield;
    };
    const std::vector<Case> cases = {
        {"lucky cat", 4, 0, testserver::LuckyCatWorld::purchasesAt(2), 3, testserver::LuckyCatWorld::purchasesAt(3),
         testserver::LuckyCatWorld::kGoldPerPurchase, testserver::LuckyCatWorld::kSilverPerPurchase},
        {"elite reset", 25, testserver::kCampaignEliteBattle, testserver::campaignEliteResets(2), 4,
         testserver::campaignEliteResets(4), testserver::kCampaignEliteResetGold, 1},
        {"mystical refresh", 30, 0, 2, 4, 3, 20, 1},
        {"jewel goods", 42, 0, -1, 3, 1, 200, 1},
        {"guild materials", 53, 0, 1, 3, 2, 50, 100},
        {"exchange goods", 7, testserver::EventShopWorld::kVipGoods, 1, 4, 2, 30, 1},
    };
    for (const Case& c : cases) {
        auto o = offer(c.kind, c.param);
        ASSERT_TRUE(o) << c.what;
        EXPECT_EQ(o->buy_type(), c.kind) << c.what;
        EXPECT_EQ(o->param(), c.param) << c.what;
        EXPECT_EQ(o->cur_buy_num(), 0) << c.what;
        EXPECT_EQ(o->max_buy_num(), c.allowed) << c.what;
        EXPECT_EQ(o->next_vip_lvl(), c.nextLevel) << c.what;
        EXPECT_EQ(o->next_vip_max_buy_num(), c.nextAllowed) << c.what;
        ASSERT_EQ(o->consume().props_list_size(), 1) << c.what;
        EXPECT_EQ(o->consume().props_list(0).props_num(), c.price) << c.what;
        ASSERT_EQ(o->drop().props_list_size(), 1) << c.what;
        EXPECT_EQ(o->drop().props_list(0).props_num(), c.yield) << c.what;
    }
}

// Each refusal of the new kinds leaves the diamonds, this world's counts and the owners' states
// as they were: the owners' own refusals (a battle that is not elite or unknown, every attempt
// left, a goods no VIP kind sells, no guild), none left below the jewels' VIP level, diamonds
// short of the lucky cat's price.
TEST_F(VipPurchaseWorldTest, RefusalsOfTheOwnersKindsChangeNothing) {
    ASSERT_NE(charge, nullptr);
    auto* lucky = owner<testserver::LuckyCatWorld>("luckycat");
    auto* shop = owner<testserver::ShopWorld>("shop");
    ASSERT_TRUE(lucky && shop);
    // The offer itself refuses what the owner does not know.
    EXPECT_EQ(refusedOffer(25, 10101), err_code::ERR_BATTLE_TYPE);
    EXPECT_EQ(refusedOffer(25, 99999), err_code::ERR_NO_BATTLE);
    EXPECT_EQ(refusedOffer(7, 5), err_code::ERR_SHOP_CANN_FIND_GOODS);

    struct Case {
        const char* what;
        std::int32_t kind, param;
        std::int64_t gold;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        {"elite battle with every attempt left", 25, testserver::kCampaignEliteBattle, 1000,
         err_code::ERR_JY_BATTLE_RESET_FAILED},
        {"no elite battle", 25, 10101, 1000, err_code::ERR_BATTLE_TYPE},
        {"jewels below their VIP level", 42, 0, 1000, err_code::ERR_VIP_LVL_NOT_ENOUGH},
        {"materials without a guild", 53, 0, 1000, err_code::ERR_ROLE_HAD_NO_GUILD},
        {"a goods no VIP kind sells", 7, 5, 1000, err_code::ERR_SHOP_CANN_FIND_GOODS},
        {"lucky cat short of gold", 4, 0, 5, err_code::ERR_GOLD_NOT_ENOUGH},
    };
    for (const Case& c : cases) {
        world->editAccount("me", [&](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = c.gold; });
        EXPECT_EQ(refusedBuy(c.kind, c.param), c.code) << c.what;
        EXPECT_EQ(value(mp::NUMERICAL_GOLD), c.gold) << c.what;
        EXPECT_EQ(charge->purchasesToday("me", c.kind, c.param), 0) << c.what;
    }
    EXPECT_EQ(lucky->purchases("me"), 0);
    EXPECT_FALSE(shop->jewelsUnlocked("me"));
    EXPECT_TRUE(world->account("me")->eliteResets.empty());
}

TEST_F(VipPurchaseWorldTest, TheOwnersKindsChangeTheOwnersStateWithTheirReplies) {
    ASSERT_NE(charge, nullptr);
    auto* lucky = owner<testserver::LuckyCatWorld>("luckycat");
    auto* guilds = owner<testserver::GuildWorld>("guild");
    ASSERT_TRUE(lucky && guilds);

    // The lucky cat: one of its silver purchases, its reply and gold, counted once.
    const std::int64_t silver = value(mp::NUMERICAL_SILVER);
    buy(4);
    ASSERT_TRUE(client->waitFor(module_shop::ID_MONEY_GOODS_BUY_RES));
    EXPECT_EQ(lucky->purchases("me"), 1);
    EXPECT_GT(value(mp::NUMERICAL_SILVER), silver);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 1000 - testserver::LuckyCatWorld::kGoldPerPurchase);
    auto cat = offer(4);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->cur_buy_num(), 1);

    // The elite battle with its attempts spent: the campaign's reset reply, the attempts back,
    // its gold once; the one reset of VIP 2 is then used.
    world->editAccount("me", [](testserver::PlayerState& p) {
        p.eliteAttemptsLeft[testserver::kCampaignEliteBattle] = 0;
        p.values[mp::NUMERICAL_GOLD] = 1000;
    });
    buy(25, testserver::kCampaignEliteBattle);
    auto reset = await<module_battle::PBMsgJYBattleResetRes>(*client, module_battle::ID_S2C_JY_BATTLE_RESET_RES);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->battle_info().left_num(), testserver::kCampaignEliteAttempts);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 1000 - testserver::kCampaignEliteResetGold);
    auto elite = offer(25, testserver::kCampaignEliteBattle);
    ASSERT_TRUE(elite);
    EXPECT_EQ(elite->cur_buy_num(), 1);
    world->editAccount("me", [](testserver::PlayerState& p) { p.eliteAttemptsLeft[testserver::kCampaignEliteBattle] = 0; });
    EXPECT_EQ(refusedBuy(25, testserver::kCampaignEliteBattle), err_code::ERR_VIP_LVL_NOT_ENOUGH);

    // A mystical refresh more: the shop's reply on the mystical tab with one refresh more.
    world->editAccount("me", [](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 1000; });
    buy(30);
    auto refreshed = await<module_shop::PBMsgShopGoodsRes>(*client, module_shop::ID_SHOP_GOODS_RES);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->tags_flag(), 2);
    EXPECT_EQ(refreshed->refresh_num_limit(), testserver::ShopWorldSettings{}.refreshesPerDay + 1);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 980);

    // The jewel goods at VIP 3: opened once, shown open on the jewel tab; then none left.
    world->editAccount("me", [](testserver::PlayerState& p) { p.vipLevel = 3; });
    buy(42);
    auto jewels = await<module_shop::PBMsgShopGoodsRes>(*client, module_shop::ID_SHOP_GOODS_RES);
    ASSERT_TRUE(jewels);
    EXPECT_EQ(jewels->tags_flag(), 5);
    ASSERT_EQ(jewels->jewel_goods().shop_jewel_size(), 2);
    for (const auto& jewel : jewels->jewel_goods().shop_jewel())
        EXPECT_EQ(jewel.jewel_unlock(), 1) << jewel.jewel_props().props_info_id();
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 780);
    EXPECT_EQ(refusedBuy(42), err_code::ERR_VIP_LVL_NOT_ENOUGH);
    EXPECT_EQ(value(mp::NUMERICAL_GOLD), 780);

    // Guild materials: the guild's materials, shown in the role's guild record.
    joinOpenGuild();
    const std::uint32_t materials = guilds->guild(testserver::kOpenGuildId)->materials;
    buy(53);
    // The earlier purchases' and the join's notices come first: the purchase's is the one whose
    // guild record has the materials added.
    for (;;) {
        auto record = await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
        ASSERT_TRUE(record);
        if (record->numerical().has_guild() && record->numerical().guild().guild_total_materials() == materials + 100)
            break;
    }
    EXPECT_EQ(guilds->guild(testserver::kOpenGuildId)->materials, materials + 100);

    // The exchange shop's VIP goods: one exchange more in its limit, with the shop's reply.
    buy(7, testserver::EventShopWorld::kVipGoods);
    auto shop = await<module_shop::PBMsgChangeShopRes>(*client, module_shop::ID_S2C_CHANGE_SHOP_GOODS_RES);
    ASSERT_TRUE(shop);
    bool listed = false;
    for (const auto& goods : shop->goods_list().shop_goods())
        if (goods.goods_id() == testserver::EventShopWorld::kVipGoods) {
            listed = true;
            EXPECT_EQ(goods.goods_num_limit(), 2);
        }
    EXPECT_TRUE(listed);
    EXPECT_EQ(charge->purchasesToday("me", 7, testserver::EventShopWorld::kVipGoods), 1);

    // The next day the owners' counts start again with this world's.
    charge->passTime(86400);
    auto nextCat = offer(4);
    auto nextElite = offer(25, testserver::kCampaignEliteBattle);
    ASSERT_TRUE(nextCat && nextElite);
    EXPECT_EQ(nextCat->cur_buy_num(), 0);
    EXPECT_EQ(nextElite->cur_buy_num(), 0);
    EXPECT_EQ(lucky->purchases("me"), 0);
    EXPECT_EQ(charge->purchasesToday("me", 7, testserver::EventShopWorld::kVipGoods), 0);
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

    orders.push_back({"1:android:7001:vermilion.diamond.30", "vermilion.diamond.30", "300"});
    client->send(mc::ID_C2S_CHARGE_END, mc::PBMsgC2SChargeEndReq{});
    ASSERT_TRUE(client->waitFor(module_charge::ID_CHARGE_STATUS_NOTIFY));
    auto faces = await<module_chat::PBMsgChatExpressionNotify>(*client, module_chat::ID_CHAT_EXPRESSION_NOTIFY);
    ASSERT_TRUE(faces);
    EXPECT_EQ(std::vector<int>(faces->expression_list().begin(), faces->expression_list().end()),
              std::vector<int>{2});
    EXPECT_EQ(world->account("me")->vipLevel, 1);

    orders.push_back({"1:android:7001:vermilion.diamond.30", "vermilion.diamond.30", "300"});
    client->send(mc::ID_C2S_CHARGE_END, mc::PBMsgC2SChargeEndReq{});
    ASSERT_TRUE(client->waitFor(module_charge::ID_CHARGE_STATUS_NOTIFY));
    client->drain();
    int faceNotices = 0;
    for (const auto& frame : client->received())
        if (frame.id == module_chat::ID_CHAT_EXPRESSION_NOTIFY) ++faceNotices;
    EXPECT_EQ(faceNotices, 1);
}

}  // namespace

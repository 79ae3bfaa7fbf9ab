// The welfare world's kitchen on a driven clock: the activity cell at login, the day's windows
// with the open one, one meal per window and day (answered, then the energy and the new cell),
// and the refusals outside a window, for a second meal and below the kitchen's level, each of
// which changes nothing. The sign-in days move on at the day change: the next day turns today
// once the day before is signed, announced with the whole list when the client next hears the
// world (the kitchen's window of the new day), and a day left unsigned stays today.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/lucky_cat_world.h"
#include "testing/server/world/welfare_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace ma = module_active;
namespace mc = module_core;

// Midnight (UTC) of the sample day, and times of that day.
constexpr std::uint64_t kMidnightS = 1'699'920'000;
constexpr std::uint64_t at(int hour, int minute = 0, int day = 0) {
    return (kMidnightS + day * 86400ULL + hour * 3600ULL + minute * 60ULL) * 1000;
}

class KitchenWorldTest : public ::testing::Test {
protected:
    KitchenWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::WelfareWorldSettings settings;
        settings.clockMs = [this] { return nowMs.load(); };
        world->addModule(std::make_unique<testserver::WelfareWorld>(*world, settings));
        for (auto [name, level] : {std::pair{"cook", 40}, std::pair{"novice", 5}}) {
            testserver::PlayerState p = testserver::sampleAccount(name, "Lan Xi", 7001);
            p.level = level;
            world->addAccount(p);
        }
    }
    std::unique_ptr<testserver::WorldClient> login(const char* account) {
        return worldtest::loggedIn(server.port(), account);
    }
    static std::optional<ma::PBEmperorKitchenInfo> info(testserver::WorldClient& client) {
        client.send(ma::ID_S2C_EMPEROR_KITCHEN_REQ, ma::PBMsgEmperorKitchenReq{});
        auto res = worldtest::await<ma::PBMsgEmperorKitchenRes>(client, ma::ID_S2C_EMPEROR_KITCHEN_RES);
        if (!res) return std::nullopt;
        return res->kitchen_info();
    }
    // The code of the refusal of an eat.
    static std::int32_t refusedEat(testserver::WorldClient& client) {
        client.send(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ, ma::PBMsgEmperorKitchenObtainReq{});
        auto notice = worldtest::await<mc::PBMsgCommonErrorCode>(client, mc::ID_ERR_CODE_NOTICE);
        return notice ? notice->err_code() : 0;
    }
    std::int64_t energy(const char* account) const {
        return world->account(account)->values.at(module_props::NUMERICAL_ENERGY);
    }

    std::atomic<std::uint64_t> nowMs{at(19, 30)};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

// The kitchen's cell in a list notice, if it holds one.
std::optional<mc::PBActiveOpen> kitchenCell(const mc::PBMsgActiveListNotify& list) {
    for (const mc::PBActiveOpen& a : list.active_list())
        if (a.active_id() == 11) return a;
    return std::nullopt;
}

TEST_F(KitchenWorldTest, OneMealPerOpenWindowFollowedByTheEnergyAndTheNewCell) {
    auto client = login("cook");
    // Login: the cell with its red point, the next boundary (supper ends at 23:00) and the meal times.
    std::optional<mc::PBActiveOpen> cell;
    while (!cell) {
        auto list = worldtest::await<mc::PBMsgActiveListNotify>(*client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
        ASSERT_TRUE(list);
        cell = kitchenCell(*list);
    }
    EXPECT_EQ(cell->red_point(), 1);
    ASSERT_EQ(cell->param_size(), 4);
    EXPECT_EQ(cell->param(0), kMidnightS + 23 * 3600);
    EXPECT_EQ(cell->param(1), kMidnightS + 6 * 3600);
    EXPECT_EQ(cell->param(3), kMidnightS + 18 * 3600);

    auto open = info(*client);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->time_space_list_size(), 3);
    EXPECT_EQ(open->time_space_list(1).begin_time(), 11 * 3600);
    EXPECT_EQ(open->index(), 2);
    EXPECT_TRUE(open->can_obtained());
    EXPECT_EQ(open->drop_list().props_list(0).props_num(), 30);

    const std::int64_t before = energy("cook");
    client->send(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ, ma::PBMsgEmperorKitchenObtainReq{});
    auto eaten = worldtest::await<ma::PBMsgEmperorKitchenObtainRes>(*client, ma::ID_S2C_EMPEROR_KITCHEN_OBTAIN_RES);
    ASSERT_TRUE(eaten);
    EXPECT_FALSE(eaten->kitchen_info().can_obtained());
    auto values = worldtest::await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
    EXPECT_TRUE(values);
    auto changed = worldtest::await<mc::PBMsgActiveListNotify>(*client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
    ASSERT_TRUE(changed);
    ASSERT_TRUE(kitchenCell(*changed));
    EXPECT_EQ(kitchenCell(*changed)->red_point(), 0);
    EXPECT_EQ(energy("cook"), before + 30);
    EXPECT_FALSE(info(*client)->can_obtained());
    auto claims = dynamic_cast<testserver::WelfareWorld*>(world->module("welfare"))->claims("cook");
    EXPECT_EQ(claims, (std::vector<std::string>{"kitchen 19675 2"}));

    // The next morning's breakfast is a new meal.
    nowMs = at(7, 5, 1);
    auto morning = info(*client);
    EXPECT_EQ(morning->index(), 0);
    EXPECT_TRUE(morning->can_obtained());
}

TEST_F(KitchenWorldTest, TheSignInDaysMoveOnAtTheDayChangeWithTheirListOnce) {
    auto flags = [](const auto& days) {
        std::vector<std::uint32_t> out;
        for (const ma::PBMsgSigninAward& d : days.signin_awards()) out.push_back(d.signin_flag());
        return out;
    };
    auto refreshes = [](const testserver::WorldClient& client) {
        int n = 0;
        for (const auto& frame : client.received()) n += frame.id == ma::ID_S2C_SIGNIN_AWARD_REFRESH_NOTIFY ? 1 : 0;
        return n;
    };
    auto kitchen = [](testserver::WorldClient& client) {
        mc::PBMsgActiveOpenReq req;
        req.set_active_id(11);
        client.send(mc::ID_C2S_ACTIVE_OPEN_REQ, req);
        EXPECT_TRUE(client.waitFor(mc::ID_S2C_ACTIVE_LIST_NOTIFY));
    };
    // The sample: day 3 is today; signed, the next morning's breakfast window brings day 4.
    auto cook = login("cook");
    cook->send(ma::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ, ma::PBMsgSigninAwardSigninReq{});
    ASSERT_TRUE(worldtest::await<ma::PBMsgSigninAwardSigninRes>(*cook, ma::ID_S2C_SIGNIN_AWARD_SIGNIN_RES));
    kitchen(*cook);
    EXPECT_EQ(refreshes(*cook), 0) << "the same day";
    nowMs = at(6, 5, 1);
    kitchen(*cook);
    auto moved = worldtest::await<ma::PBMsgSigninAwardRefresh>(*cook, ma::ID_S2C_SIGNIN_AWARD_REFRESH_NOTIFY);
    ASSERT_TRUE(moved);
    ASSERT_EQ(flags(*moved).size(), 5u);
    EXPECT_EQ(flags(*moved)[3], 2u) << "day 4 is today";
    EXPECT_NE(flags(*moved)[2], 2u);
    kitchen(*cook);
    EXPECT_EQ(refreshes(*cook), 1) << "told once";

    // Unsigned, today stays today however many days pass: no notice, the list as it was.
    auto novice = login("novice");
    nowMs = at(6, 5, 3);
    kitchen(*novice);
    novice->send(ma::ID_C2S_SIGNIN_AWARD_LIST_REQ, ma::PBMsgSigninAwardListReq{});
    auto list = worldtest::await<ma::PBMsgSigninAwardListRes>(*novice, ma::ID_S2C_SIGNIN_AWARD_LIST_RES);
    ASSERT_TRUE(list);
    EXPECT_EQ(flags(*list)[2], 2u);
    EXPECT_EQ(flags(*list)[3], 1u);
    EXPECT_EQ(refreshes(*novice), 0);
}

TEST_F(KitchenWorldTest, RefusalsOutsideAWindowForASecondMealAndBelowTheLevelChangeNothing) {
    auto cook = login("cook");
    auto novice = login("novice");
    const std::int64_t cookEnergy = energy("cook");
    struct Case {
        const char* what;
        testserver::WorldClient* client;
        std::uint64_t time;
        std::int32_t code;
    };
    // A first eat at 12:00 goes through; the cases follow it.
    nowMs = at(12);
    cook->send(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ, ma::PBMsgEmperorKitchenObtainReq{});
    ASSERT_TRUE(cook->waitFor(ma::ID_S2C_EMPEROR_KITCHEN_OBTAIN_RES));
    const Case cases[] = {
        {"the same lunch again", cook.get(), at(13, 59), err_code::ERR_ACTIVE_KITCHEN_AGAIN},
        {"between lunch and supper", cook.get(), at(14), err_code::ERR_ACTIVE_KITCHEN_CLOSED},
        {"after supper", cook.get(), at(23, 30), err_code::ERR_ACTIVE_KITCHEN_CLOSED},
        {"below the kitchen's level", novice.get(), at(12), err_code::ERR_ACTIVE_KITCHEN_LEVEL_NOT_ENOUGH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nowMs = c.time;
        EXPECT_EQ(refusedEat(*c.client), c.code);
        EXPECT_FALSE(info(*c.client)->can_obtained());
    }
    EXPECT_EQ(energy("cook"), cookEnergy + 30);
    EXPECT_EQ(energy("novice"), testserver::sampleAccount("novice", "", 0).values.at(module_props::NUMERICAL_ENERGY));
    nowMs = at(23, 30);
    EXPECT_EQ(info(*cook)->index(), -1) << "23:30 is in no window";
    EXPECT_EQ(dynamic_cast<testserver::WelfareWorld*>(world->module("welfare"))->claims("cook").size(), 1u);
}

}  // namespace

// ---- the worlds' clock ----
// The worlds' clock on a driven source: the login's server time and the time check move with it,
// and the kitchen answers a meal boundary and a day boundary as the clock passes them, its
// refreshed cell always naming a boundary still ahead; the lucky cat's bonus runs in its daily
// windows on the same clock.
namespace world_clock {


namespace ma = module_active;
namespace mc = module_core;
namespace ms = module_shop;

// Midnight (UTC) of the sample day.
constexpr std::int64_t kMidnightS = 1'699'920'000;
constexpr std::int64_t kDay = 86400;

class WorldClockTest : public ::testing::Test {
protected:
    // A world whose clock starts at `startS` (Unix seconds) and moves only with `moved`.
    void makeWorld(std::int64_t startS) {
        testserver::WorldSettings settings;
        settings.serverTimeMs = static_cast<std::uint64_t>(startS) * 1000;
        settings.clockMs = [this] { return moved.load(); };
        world = testserver::GameWorld::create(server, settings);
        world->addModule(std::make_unique<testserver::ActivityWorld>(*world));
        world->addModule(std::make_unique<testserver::WelfareWorld>(*world));
        world->addModule(std::make_unique<testserver::LuckyCatWorld>(*world));
        testserver::PlayerState cook = testserver::sampleAccount("cook", "Lan Xi", 7001);
        cook.level = 40;
        world->addAccount(cook);
    }
    void pass(std::int64_t seconds) { moved += seconds * 1000; }

    std::optional<ma::PBEmperorKitchenInfo> kitchen(testserver::WorldClient& client) {
        client.send(ma::ID_S2C_EMPEROR_KITCHEN_REQ, ma::PBMsgEmperorKitchenReq{});
        auto res = worldtest::await<ma::PBMsgEmperorKitchenRes>(client, ma::ID_S2C_EMPEROR_KITCHEN_RES);
        if (!res) return std::nullopt;
        return res->kitchen_info();
    }
    // The kitchen's cell as the client asks for it again at a boundary (1069).
    std::optional<mc::PBActiveOpen> refreshedCell(testserver::WorldClient& client, std::int32_t id) {
        mc::PBMsgActiveOpenReq req;
        req.set_active_id(id);
        client.send(mc::ID_C2S_ACTIVE_OPEN_REQ, req);
        // The login's lists may still be unread before the answer: the answer holds the one cell.
        while (auto list = worldtest::await<mc::PBMsgActiveListNotify>(client, mc::ID_S2C_ACTIVE_LIST_NOTIFY))
            if (list->active_list_size() == 1 && list->active_list(0).active_id() == id) return list->active_list(0);
        return std::nullopt;
    }
    bool eat(testserver::WorldClient& client) {
        client.send(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ, ma::PBMsgEmperorKitchenObtainReq{});
        return client.waitFor(ma::ID_S2C_EMPEROR_KITCHEN_OBTAIN_RES).has_value();
    }

    std::atomic<std::int64_t> moved{5'000'000};  // any origin: the world counts from where it is
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(WorldClockTest, TheLoginAndTheTimeCheckGiveTheClockAsItMoves) {
    makeWorld(kMidnightS + 22 * 3600);
    pass(47 * 60);
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("cook"));
    auto base = worldtest::await<mc::PBMsgRoleBaseInfoRes>(client, mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    const std::uint64_t loginMs = static_cast<std::uint64_t>(kMidnightS + 22 * 3600 + 47 * 60) * 1000;
    EXPECT_EQ(base->server_time(), loginMs);
    pass(90);
    client.send(mc::ID_C2S_TIME_VERIFY_REQ, mc::PBMsgTimeVerifyReq{});
    auto verified = worldtest::await<mc::PBMsgTimeVerifyRes>(client, mc::ID_S2C_TIME_VERIFY_RES);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->server_time(), loginMs + 90'000);
    EXPECT_EQ(world->nowSeconds(), kMidnightS + 22 * 3600 + 47 * 60 + 90);
}

TEST_F(WorldClockTest, TheKitchenClosesAtTheMealBoundaryAndServesAgainTheNextDay) {
    makeWorld(kMidnightS + 23 * 3600 - 10);  // ten seconds before supper ends
    auto client = worldtest::loggedIn(server.port(), "cook");
    auto supper = kitchen(*client);
    ASSERT_TRUE(supper);
    EXPECT_EQ(supper->index(), 2);
    EXPECT_TRUE(supper->can_obtained());
    auto before = refreshedCell(*client, module_define::ACTIVE_EMPEROR_KITCHEN);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->param(0), kMidnightS + 23 * 3600) << "supper's end is the next boundary";
    EXPECT_EQ(before->red_point(), 1);

    // The meal boundary: supper is over, nothing is served, and the boundary the client is told
    // of is the next breakfast rather than the one just passed.
    pass(11);
    auto closed = kitchen(*client);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->index(), -1);
    EXPECT_FALSE(closed->can_obtained());
    EXPECT_EQ(worldtest::refusedCode(*world, *client,
                                     [&] { client->send(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ, ma::PBMsgEmperorKitchenObtainReq{}); }),
              err_code::ERR_ACTIVE_KITCHEN_CLOSED);
    auto after = refreshedCell(*client, module_define::ACTIVE_EMPEROR_KITCHEN);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->param(0), kMidnightS + kDay + 6 * 3600);
    EXPECT_EQ(after->red_point(), 0);

    // The day boundary: the next day's cell starts at its midnight, and its supper is a new meal
    // for an account that ate the day before's.
    pass(60 * 60 + 10);  // 00:00:11 of the next day
    auto nextDay = refreshedCell(*client, module_define::ACTIVE_EMPEROR_KITCHEN);
    ASSERT_TRUE(nextDay);
    EXPECT_EQ(nextDay->start_time(), kMidnightS + kDay);
    EXPECT_EQ(nextDay->param(0), kMidnightS + kDay + 6 * 3600);
    pass(18 * 3600);  // 18:00:11
    ASSERT_TRUE(eat(*client));
    pass(kDay);  // the day after's supper
    auto again = kitchen(*client);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->index(), 2);
    EXPECT_TRUE(again->can_obtained());
    auto claims = dynamic_cast<testserver::WelfareWorld*>(world->module("welfare"))->claims("cook");
    EXPECT_EQ(claims, (std::vector<std::string>{"kitchen " + std::to_string(kMidnightS / kDay + 1) + " 2"}));
}

TEST_F(WorldClockTest, ARefreshOfAnotherActivityIsStillTheActivitiesWorlds) {
    makeWorld(kMidnightS + 20 * 3600);
    auto client = worldtest::loggedIn(server.port(), "cook");
    // An activity nobody listed comes back withdrawn from the activities world, not the kitchen.
    auto other = refreshedCell(*client, 9999);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->active_id(), 9999);
    EXPECT_EQ(other->open(), -1);
    EXPECT_TRUE(world->refusals().empty());
}

// The bonus at times of the day: running with its seconds left inside a window, announced for the
// next window between them (the next day's first after the last).
TEST(LuckyCatBonus, RunsInItsDailyWindowsAndNamesTheNextOne) {
    struct Case {
        std::int64_t second;  // of the sample day
        std::int32_t left;
        std::int64_t next;
    };
    const Case cases[] = {
        {11 * 3600 + 59 * 60, 0, kMidnightS + 12 * 3600},
        {12 * 3600, 2 * 3600, kMidnightS + 19 * 3600},
        {13 * 3600 + 30 * 60, 30 * 60, kMidnightS + 19 * 3600},
        {14 * 3600, 0, kMidnightS + 19 * 3600},
        {20 * 3600 + 59 * 60 + 59, 1, kMidnightS + kDay + 12 * 3600},
        {22 * 3600 + 13 * 60, 0, kMidnightS + kDay + 12 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        const auto bonus = testserver::LuckyCatWorld::bonusAt(kMidnightS + c.second);
        EXPECT_EQ(bonus.status, 1);
        EXPECT_EQ(bonus.leftSeconds, c.left);
        EXPECT_EQ(bonus.nextTime, c.next);
        EXPECT_EQ(bonus.addPercent, testserver::LuckyCatWorld::kBonusPercent);
    }
}

TEST_F(WorldClockTest, TheLuckyCatsBonusIsAddedWhileItsWindowRuns) {
    makeWorld(kMidnightS + 11 * 3600 + 59 * 60);
    auto client = worldtest::loggedIn(server.port(), "cook");
    auto offer = [&] {
        client->send(ms::ID_GET_MONEY_GOODS_CONSUME, ms::PBMsgMoneyGoodsConsumeGet{});
        return worldtest::await<ms::PBMsgMoneyGoodsInfoNotify>(*client, ms::ID_MONEY_GOODS_NOTIFY);
    };
    auto buyOne = [&] {
        ms::PBMsgBuyMoneyGoodsReq req;
        req.set_buy_num(1);
        client->send(ms::ID_MONEY_GOODS_BUY, req);
        auto res = worldtest::await<ms::PBMsgBuyMoneyGoodsRes>(*client, ms::ID_MONEY_GOODS_BUY_RES);
        return res ? res->res_info(0).drop_list().props_list(0).props_num() : -1;
    };
    auto waiting = offer();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->buy_money_add().left_time(), 0);
    EXPECT_EQ(waiting->buy_money_add().next_time(), kMidnightS + 12 * 3600);
    EXPECT_EQ(buyOne(), testserver::LuckyCatWorld::kSilverPerPurchase) << "the first factor is 1, no bonus yet";
    pass(60);
    auto running = offer();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->buy_money_add().left_time(), 2 * 3600);
    EXPECT_EQ(buyOne(), testserver::LuckyCatWorld::kSilverPerPurchase * 2 * 3 / 2) << "factor 2, and half again";
}

}  // namespace world_clock

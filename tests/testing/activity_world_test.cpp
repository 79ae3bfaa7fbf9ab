// The activity world's cool platform (31) and challenge (32): listed at login with their attempts,
// entered only by their own battle while attempts are left, passed only for the battle entered
// with a result of the activity's kind within the report's bounds, which the answer echoes with
// the attempts left; everything else is refused and changes nothing. And the order of the login
// lists of every world: the login list first, the later lists after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mab = module_active_battle;
namespace mcore = module_core;

// The red point of the activity in a list, -1 when it is not listed.
template <typename List>
int redPointOf(const List& list, int id) {
    for (const auto& a : list.active_list())
        if (a.active_id() == id) return a.red_point();
    return -1;
}

class CoolPlatformWorld : public ::testing::Test {
protected:
    CoolPlatformWorld() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "activities").empty());
        activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities"));
        world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        client = std::make_unique<testserver::WorldClient>(server.port());
        EXPECT_TRUE(client->login("me"));
    }
    void enter(int battle) {
        mab::PBMsgActiveBattleEnterReq req;
        req.set_active_battle_id(battle);
        client->send(mab::ID_C2S_ACTIVEBATTLE_ENTER_REQ, req);
    }
    void pass(int battle, std::optional<int> rounds, std::optional<std::int64_t> damage) {
        mab::PBMsgActiveBattlePassReq req;
        req.set_active_battle_id(battle);
        if (rounds) req.mutable_qing_liang_tai_fight_req()->set_survive_round(*rounds);
        if (damage) req.mutable_tiao_zhan_moge_fight_req()->set_damage(*damage);
        client->send(mab::ID_C2S_ACTIVEBATTLE_PASS_REQ, req);
    }
    // Sends one request the world must refuse, and returns the code it refused with.
    std::int32_t refusedCode(const std::function<void()>& send) {
        const size_t before = world->refusals().size();
        send();
        EXPECT_TRUE(client->waitFor(mcore::ID_ERR_CODE_NOTICE));
        EXPECT_EQ(world->refusals().size(), before + 1);
        return world->refusals().size() > before ? world->refusals().back().code : 0;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::ActivityWorld* activities = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(CoolPlatformWorld, EachActivityFightsItsOwnBattleAndThePassEchoesItsResult) {
    auto login = worldtest::await<mcore::PBMsgActiveListNotifyOnLogin>(*client, mcore::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN);
    ASSERT_TRUE(login);
    EXPECT_EQ(redPointOf(login->active_list(), 31), 2);
    EXPECT_EQ(redPointOf(login->active_list(), 32), 2);

    struct Case {
        int activity, battle;
        std::optional<int> rounds;
        std::optional<std::int64_t> damage;
    };
    for (const Case& c : {Case{31, 3101, 12, std::nullopt}, Case{32, 3201, std::nullopt, 250}}) {
        SCOPED_TRACE(c.activity);
        enter(c.battle);
        auto entered = worldtest::await<mab::PBMsgActiveBattleEnterRes>(*client, mab::ID_S2C_ACTIVEBATTLE_ENTER_RES);
        ASSERT_TRUE(entered);
        EXPECT_EQ(entered->active_type(), c.activity);
        EXPECT_EQ(entered->active_battle_id(), c.battle);
        EXPECT_TRUE(entered->has_fight_report());
        pass(c.battle, c.rounds, c.damage);
        auto passed = worldtest::await<mab::PBMsgActiveBattlePassRes>(*client, mab::ID_S2C_ACTIVEBATTLE_PASS_RES);
        ASSERT_TRUE(passed);
        EXPECT_EQ(passed->active_type(), c.activity);
        if (c.rounds) {
            EXPECT_EQ(passed->qing_liang_tai_fight_res().survive_round(), *c.rounds);
        }
        if (c.damage) {
            EXPECT_EQ(passed->tiao_zhan_moge_fight_res().damage(), *c.damage);
        }
        EXPECT_EQ(passed->active_battle_drop().drop_list().props_list_size(), 1);
        auto left = worldtest::await<mcore::PBMsgActiveListNotify>(*client, mcore::ID_S2C_ACTIVE_LIST_NOTIFY);
        ASSERT_TRUE(left);
        EXPECT_EQ(redPointOf(*left, c.activity), 1) << "one attempt taken";
        // The activity-battle notice: the activity's battle and its attempts left of the day's.
        auto counts = worldtest::await<mab::PBMsgActiveBattleNotify>(*client, mab::ID_S2C_ACTIVEBATTLE_NOTIFY);
        ASSERT_TRUE(counts);
        ASSERT_EQ(counts->active_list_size(), 1);
        EXPECT_EQ(counts->active_list(0).active_id(), c.activity);
        EXPECT_EQ(counts->active_list(0).active_num(), 1);
        EXPECT_EQ(counts->active_list(0).active_num_max(), 2);
        ASSERT_EQ(counts->active_list(0).active_battle_size(), 1);
        EXPECT_EQ(counts->active_list(0).active_battle(0).battle_id(), c.battle);
    }
    EXPECT_EQ(activities->passedBattles("me"), (std::vector<std::int32_t>{3101, 3201}));
    EXPECT_TRUE(world->refusals().empty()) << world->refusals().back().why;
}

TEST_F(CoolPlatformWorld, WhatTheWorldDidNotHandOutIsRefusedAndChangesNothing) {
    using err_code::ERR_ACTIVEBATTLE_NOT_OPEN;
    using err_code::ERR_INVALID_PARAME;
    // A pass before any entry, then of another battle than the one entered.
    EXPECT_EQ(refusedCode([&] { pass(3101, 3, std::nullopt); }), ERR_ACTIVEBATTLE_NOT_OPEN);
    enter(3101);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES));
    EXPECT_EQ(refusedCode([&] { pass(3201, std::nullopt, 10); }), ERR_ACTIVEBATTLE_NOT_OPEN);
    // The cool platform's pass: the rounds only, within the report's round limit (30).
    struct Case {
        const char* what;
        std::optional<int> rounds;
        std::optional<std::int64_t> damage;
    };
    const Case cases[] = {
        {"no result", std::nullopt, std::nullopt},
        {"the damage instead of the rounds", std::nullopt, 40},
        {"both results", 3, 40},
        {"negative rounds", -1, std::nullopt},
        {"more rounds than the report allows", 31, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusedCode([&] { pass(3101, c.rounds, c.damage); }), ERR_INVALID_PARAME);
    }
    EXPECT_TRUE(activities->passedBattles("me").empty());
    // The challenge's pass: more damage than its enemies' life (300) is refused.
    enter(3201);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES));
    EXPECT_EQ(refusedCode([&] { pass(3201, std::nullopt, 301); }), ERR_INVALID_PARAME);
    EXPECT_EQ(refusedCode([&] { pass(3201, 4, std::nullopt); }), ERR_INVALID_PARAME);
    pass(3201, std::nullopt, 300);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_PASS_RES));
    EXPECT_EQ(refusedCode([&] { pass(3201, std::nullopt, 300); }), ERR_ACTIVEBATTLE_NOT_OPEN) << "passed once";
    // The attempts run out: the next entry is refused.
    enter(3201);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES));
    pass(3201, std::nullopt, 0);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_PASS_RES));
    EXPECT_EQ(refusedCode([&] { enter(3201); }), err_code::ERR_ACTIVEBATTLE_NUM_FULL);
    // An unknown battle.
    EXPECT_EQ(refusedCode([&] { enter(3301); }), err_code::ERR_ACTIVEBATTLE_ACTIVE_TYPE_NOT_FOUND);
    EXPECT_EQ(activities->passedBattles("me"), (std::vector<std::int32_t>{3201, 3201}));
}

TEST(WorldLoginLists, TheLoginListComesFirstAndTheLaterListsAddTheAwardPages) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "all").empty());
    world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("me"));
    ASSERT_TRUE(client.waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
    // The login list replaces every activity the client holds: it must come before any later list.
    int loginAt = -1, firstLaterAt = -1;
    std::vector<int> later;
    const auto& frames = client.received();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].id == mcore::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN && loginAt < 0) loginAt = static_cast<int>(i);
        if (frames[i].id != mcore::ID_S2C_ACTIVE_LIST_NOTIFY) continue;
        if (firstLaterAt < 0) firstLaterAt = static_cast<int>(i);
        auto list = frames[i].as<mcore::PBMsgActiveListNotify>();
        ASSERT_TRUE(list);
        for (const auto& a : list->active_list()) later.push_back(a.active_id());
    }
    ASSERT_GE(loginAt, 0);
    ASSERT_GE(firstLaterAt, 0);
    EXPECT_LT(loginAt, firstLaterAt);
    // The award hub's list pages, the half-soul exchange and the bank beside the growth fund.
    for (int id : {7, 13, 15, 16, 21, 10, 72})
        EXPECT_NE(std::find(later.begin(), later.end(), id), later.end()) << id;
}

}  // namespace

namespace {

// The inner office's battles open by the role's level or its max power, as the client's list
// table gives them: below it the world refuses the battle with the activity code and the
// attempts stay; at it the battle is entered.
TEST(InnerOfficeBattles, EachOpensAtItsLevelOrPower) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "activities").empty());
    testserver::PlayerState weak = testserver::sampleAccount("weak", "weak", 7001);
    for (testserver::OwnedHero& h : weak.heroes) h.level = 1;  // a team below 800 power
    testserver::PlayerState strong = testserver::sampleAccount("strong", "strong", 7002);
    strong.level = 20;
    world->addAccount(weak);
    world->addAccount(strong);
    ASSERT_LT(testserver::teamPower(weak), 800);
    ASSERT_GE(testserver::teamPower(strong), 800);

    const struct {
        const char* account;
        std::int32_t battle;
        std::int32_t code;  // 0: entered
    } cases[] = {
        {"weak", 10101, 0},
        {"weak", 10102, err_code::ERR_ACTIVEBATTLE_POWER_LIMIT},
        {"weak", 10201, err_code::ERR_ACTIVEBATTLE_NEED_LEVEL},
        {"strong", 10102, 0},
        {"strong", 10201, 0},
    };
    for (const auto& c : cases) {
        auto client = worldtest::loggedIn(server.port(), c.account);
        mab::PBMsgActiveBattleEnterReq req;
        req.set_active_battle_id(c.battle);
        if (c.code != 0) {
            EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { client->send(mab::ID_C2S_ACTIVEBATTLE_ENTER_REQ, req); }),
                      c.code)
                << c.account << " " << c.battle;
            continue;
        }
        client->send(mab::ID_C2S_ACTIVEBATTLE_ENTER_REQ, req);
        auto entered = worldtest::await<mab::PBMsgActiveBattleEnterRes>(*client, mab::ID_S2C_ACTIVEBATTLE_ENTER_RES);
        ASSERT_TRUE(entered) << c.account << " " << c.battle;
        EXPECT_EQ(entered->active_battle_id(), c.battle);
    }
}

}  // namespace

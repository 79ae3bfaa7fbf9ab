// The activities world's answers that stand on what the client was told: the registry's
// refresh (1069) answers with the record of the id as the account's client holds it, whichever
// world listed it, on the world's clock (0: every record; an id not listed: its withdrawal); the
// activity battles' list (13057) answers with the battles of a listed, open battle activity and
// refuses any other type. And the promotions of the role base.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "protocol/err_code.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mab = module_active_battle;
namespace mc = module_core;

class ActivityListing : public ::testing::Test {
protected:
    void SetUp() override {
        world = testserver::GameWorld::create(server);
        ASSERT_TRUE(testserver::installWorlds(*world, "all").empty());
        activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities"));
        ASSERT_NE(activities, nullptr);
        world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        client = std::make_unique<testserver::WorldClient>(server.port());
        ASSERT_TRUE(client->login("me"));
        ASSERT_TRUE(client->waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
        // The login's own lists (the world information comes last) are not the answers below.
        while (client->waitFor(mc::ID_S2C_ACTIVE_LIST_NOTIFY, std::chrono::milliseconds(0))) {
        }
    }
    // The refresh's answer: the records of the list notice it brings.
    std::map<int, mc::PBActiveOpen> refresh(int id) {
        mc::PBMsgActiveOpenReq req;
        req.set_active_id(id);
        client->send(mc::ID_C2S_ACTIVE_OPEN_REQ, req);
        std::map<int, mc::PBActiveOpen> records;
        auto list = worldtest::await<mc::PBMsgActiveListNotify>(*client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
        if (list)
            for (const auto& a : list->active_list()) records[a.active_id()] = a;
        return records;
    }
    void askBattles(int type) {
        mab::PBMsgActiveBattleListReq req;
        req.set_active_type(type);
        client->send(mab::ID_C2S_ACTIVEBATTLE_LIST_REQ, req);
    }
    std::int32_t refusedCode(int type) {
        return worldtest::refusedCode(*world, *client, [&] { askBattles(type); });
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::ActivityWorld* activities = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(ActivityListing, ARefreshAnswersWithTheRecordAsTheClientHoldsItWhicheverWorldListedIt) {
    const auto listed = activities->listedActivities("me");
    // This world's login list (3), another world's login list (13, the award lists) and a list
    // of a third world's own (10, the growth fund of the charge world).
    for (int id : {3, 13, 10}) ASSERT_TRUE(listed.contains(id)) << id;
    for (int id : {3, 13}) {
        SCOPED_TRACE(id);
        const auto answer = refresh(id);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer.at(id).SerializeAsString(), listed.at(id).SerializeAsString());
    }
    const auto all = refresh(0);
    EXPECT_EQ(all.size(), listed.size()) << "id 0: every record";
    // An activity nobody listed for the account: its withdrawal, and the listing stays as it was.
    const auto none = refresh(47);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.at(47).open(), -1);
    EXPECT_EQ(activities->listedActivities("me").size(), listed.size());
}

TEST_F(ActivityListing, TheListingFollowsLaterListsAndTheWorldsClock) {
    // A won inner-office battle lists the activity again with one attempt fewer.
    mab::PBMsgActiveBattleEnterReq enter;
    enter.set_active_battle_id(10101);
    client->send(mab::ID_C2S_ACTIVEBATTLE_ENTER_REQ, enter);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_ENTER_RES));
    mab::PBMsgActiveBattlePassReq pass;
    pass.set_active_battle_id(10101);
    client->send(mab::ID_C2S_ACTIVEBATTLE_PASS_REQ, pass);
    ASSERT_TRUE(client->waitFor(mab::ID_S2C_ACTIVEBATTLE_PASS_RES));
    ASSERT_TRUE(client->waitFor(mc::ID_S2C_ACTIVE_LIST_NOTIFY));
    EXPECT_EQ(refresh(3).at(3).red_point(), 1);

    // The world's clock passes the activity's end: the refresh withdraws it, and its battles are
    // no longer listed.
    const std::int32_t end = activities->listedActivities("me").at(3).end_time();
    const auto now = static_cast<std::int64_t>(world->settings().serverTimeMs / 1000);
    activities->passTime(end - now);
    EXPECT_EQ(refresh(3).at(3).open(), -1);
    EXPECT_FALSE(activities->listedActivities("me").contains(3));
    EXPECT_EQ(refusedCode(3), err_code::ERR_ACTIVEBATTLE_NOT_OPEN);
    // A login lists it again from the start.
    testserver::WorldClient again(server.port());
    ASSERT_TRUE(again.login("me"));
    ASSERT_TRUE(again.waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
    EXPECT_TRUE(activities->listedActivities("me").contains(3));
}

TEST_F(ActivityListing, TheBattleListAnswersAListedOpenBattleActivityAndRefusesTheRest) {
    struct Case {
        int type;
        std::vector<int> battles;
        int attempts;
    };
    for (const Case& c : {Case{3, {10101, 10102, 10201}, 2}, Case{31, {3101}, 2}, Case{32, {3201}, 2}}) {
        SCOPED_TRACE(c.type);
        askBattles(c.type);
        auto res = worldtest::await<mab::PBMsgActiveBattleListRes>(*client, mab::ID_S2C_ACTIVEBATTLE_LIST_RES);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->active_type(), c.type);
        ASSERT_EQ(res->active_list_size(), 1);
        const mab::PBActive& active = res->active_list(0);
        EXPECT_EQ(active.active_id(), c.type);
        EXPECT_EQ(active.active_num(), c.attempts);
        EXPECT_EQ(active.active_time_end(), activities->listedActivities("me").at(c.type).end_time());
        std::vector<int> battles;
        for (const auto& b : active.active_battle()) battles.push_back(b.battle_id());
        EXPECT_EQ(battles, c.battles);
    }
    // A type without battles, one the world has battles for but does not list (4), and nonsense.
    for (int type : {40, 4, -3}) EXPECT_EQ(refusedCode(type), err_code::ERR_ACTIVEBATTLE_NOT_OPEN) << type;
}

TEST(RoleBasePromotions, OnlyAnAccountWithAdvertsCarriesThem) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    testserver::PlayerState plain = testserver::sampleAccount("plain", "Lan Xi", 7001);
    testserver::PlayerState adverts = testserver::sampleAccount("adverts", "Mu Qin", 7002);
    adverts.adverts = {3, 1};
    world->addAccount(plain);
    world->addAccount(adverts);
    for (const auto& [account, expected] : {std::pair{"plain", std::vector<int>{}}, std::pair{"adverts", std::vector<int>{3, 1}}}) {
        SCOPED_TRACE(account);
        testserver::WorldClient client(server.port());
        ASSERT_TRUE(client.login(account));
        auto role = worldtest::await<mc::PBMsgRoleBaseInfoRes>(client, mc::ID_ROLE_BASE_RES);
        ASSERT_TRUE(role);
        EXPECT_EQ(role->has_advert_id(), !expected.empty());
        EXPECT_EQ(std::vector<int>(role->advert_id().advert_id().begin(), role->advert_id().advert_id().end()), expected);
    }
}

}  // namespace

// The welfare world's kitchen on a driven clock: the activity cell at login, the day's windows
// with the open one, one meal per window and day (answered, then the energy and the new cell),
// and the refusals outside a window, for a second meal and below the kitchen's level, each of
// which changes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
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

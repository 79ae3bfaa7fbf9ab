// The welfare world's online gift on a driven clock: the account's online time counts from each
// login to the last frame its session was sent (time offline counts nothing), each gift unlocks
// when that time reaches its seconds, and the activity cell names the moment the next locked gift
// unlocks, with its red point while a gift waits; a claim puts the gift into the bag, and a claim
// of a locked or claimed gift, or one the bag has no room for, changes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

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

constexpr std::int64_t kStartS = 1'700'000'000;
constexpr std::int32_t kOnlineGift = 40;

struct Cell {
    std::int32_t redPoint = -1;
    std::vector<std::int32_t> param;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    out << "red " << cell.redPoint << " param";
    for (std::int32_t p : cell.param) out << " " << p;
    return out;
}

class OnlineGiftWorldTest : public ::testing::Test {
protected:
    OnlineGiftWorldTest() {
        testserver::WorldSettings settings;
        settings.serverTimeMs = static_cast<std::uint64_t>(kStartS) * 1000;
        settings.clockMs = [this] { return clockMs.load(); };
        world = testserver::GameWorld::create(server, settings);
        world->addModule(std::make_unique<testserver::WelfareWorld>(*world));
        world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
    }
    void pass(std::int64_t seconds) { clockMs += seconds * 1000; }
    std::int64_t now() const { return world->nowSeconds(); }

    // The online gift's cell of the next list notice.
    static std::optional<Cell> cellIn(testserver::WorldClient& client) {
        for (;;) {
            auto list = worldtest::await<mc::PBMsgActiveListNotify>(client, mc::ID_S2C_ACTIVE_LIST_NOTIFY);
            if (!list) return std::nullopt;
            for (const mc::PBActiveOpen& a : list->active_list())
                if (a.active_id() == kOnlineGift) return Cell{a.red_point(), {a.param().begin(), a.param().end()}};
        }
    }
    static std::optional<Cell> refreshed(testserver::WorldClient& client) {
        mc::PBMsgActiveOpenReq ask;
        ask.set_active_id(kOnlineGift);
        client.send(mc::ID_C2S_ACTIVE_OPEN_REQ, ask);
        return cellIn(client);
    }
    // The gifts' statuses by id 1 to 4, as the list gives them.
    static std::vector<std::int32_t> statuses(testserver::WorldClient& client) {
        ma::PBMsgOnlineAwardInfoReq ask;
        ask.set_client_param(1);
        client.send(ma::ID_C2S_ONLINE_AWARD_INFO_REQ, ask);
        auto list = worldtest::await<ma::PBMsgOnlineAwardInfoRes>(client, ma::ID_S2C_ONLINE_AWARD_INFO_RES);
        std::vector<std::int32_t> out(4, -1);
        if (!list) return out;
        for (const ma::PBOnlineAward& gift : list->online_award())
            if (gift.award_id() >= 1 && gift.award_id() <= 4) out[static_cast<std::size_t>(gift.award_id() - 1)] = gift.obtained();
        return out;
    }
    static void claim(testserver::WorldClient& client, std::int32_t id) {
        ma::PBMsgOnlineAwardObtainReq ask;
        ask.set_award_id(id);
        client.send(ma::ID_C2S_ONLINE_AWARD_OBTAIN_REQ, ask);
    }

    std::atomic<std::int64_t> clockMs{0};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

using Statuses = std::vector<std::int32_t>;

TEST_F(OnlineGiftWorldTest, GiftsUnlockAtTheirOnlineSecondsAndTheCellNamesTheNextOne) {
    // The sample was online 90 s before: the 60-second gift is claimed, the 90-second one waits,
    // the 30-minute one unlocks in 1710 s.
    auto client = worldtest::loggedIn(server.port(), "me");
    const std::int64_t login = now();
    EXPECT_EQ(cellIn(*client), (Cell{1, {static_cast<std::int32_t>(login + 1710)}}));
    EXPECT_EQ(statuses(*client), (Statuses{2, 1, 0, 0}));

    // A locked gift and a claimed one are refused; nothing changes.
    for (auto [id, code] : {std::pair{3, err_code::ERR_ACTIVE_ONLINE_AWARD}, std::pair{1, err_code::ERR_ACTIVE_ONLINE_AWARD_AGAIN},
                            std::pair{9, err_code::ERR_TPL_ONLINE_AWARD_NOT_FOUND}})
        EXPECT_EQ(worldtest::refusedCode(*world, *client, [&, id = id] { claim(*client, id); }), code) << id;
    EXPECT_EQ(statuses(*client), (Statuses{2, 1, 0, 0}));

    // One second short of 30 minutes online: still locked, the moment unchanged; at 30 minutes it
    // unlocks and the cell names the hour's gift.
    pass(1709);
    EXPECT_EQ(refreshed(*client), (Cell{1, {static_cast<std::int32_t>(login + 1710)}}));
    EXPECT_EQ(statuses(*client), (Statuses{2, 1, 0, 0}));
    pass(1);
    EXPECT_EQ(refreshed(*client), (Cell{1, {static_cast<std::int32_t>(login + 3510)}}));
    EXPECT_EQ(statuses(*client), (Statuses{2, 1, 1, 0}));

    // Each claim puts the gift's item into the bag and is followed by the cell; its red point
    // goes out with the last waiting gift.
    const std::int32_t held = world->account("me")->itemCount(testserver::WelfareOnlineGift{}.item);
    claim(*client, 2);
    ASSERT_TRUE(client->waitFor(module_props::ID_PROPS_NOTIFY));
    ASSERT_TRUE(client->waitFor(ma::ID_S2C_ONLINE_AWARD_OBTAIN_RES));
    EXPECT_EQ(world->account("me")->itemCount(testserver::WelfareOnlineGift{}.item), held + 1);
    EXPECT_EQ(cellIn(*client), (Cell{1, {static_cast<std::int32_t>(login + 3510)}}));
    claim(*client, 3);
    ASSERT_TRUE(client->waitFor(ma::ID_S2C_ONLINE_AWARD_OBTAIN_RES));
    EXPECT_EQ(cellIn(*client), (Cell{0, {static_cast<std::int32_t>(login + 3510)}}));

    // Offline for two hours: that time counts nothing. Online 1800 s so far, the hour's gift
    // unlocks 1800 s after the next login.
    client.reset();
    pass(7200);
    client = worldtest::loggedIn(server.port(), "me");
    const std::int64_t again = now();
    EXPECT_EQ(cellIn(*client), (Cell{0, {static_cast<std::int32_t>(again + 1800)}}));
    EXPECT_EQ(statuses(*client), (Statuses{2, 2, 2, 0}));
    pass(1800);
    // Unlocked and waiting, with no gift left to unlock: the moment it unlocked (the icon reads
    // "claim"); once claimed, the cell has no moment (the home shows no icon).
    EXPECT_EQ(refreshed(*client), (Cell{1, {static_cast<std::int32_t>(again + 1800)}}));
    EXPECT_EQ(statuses(*client), (Statuses{2, 2, 2, 1}));
    claim(*client, 4);
    ASSERT_TRUE(client->waitFor(ma::ID_S2C_ONLINE_AWARD_OBTAIN_RES));
    EXPECT_EQ(cellIn(*client), (Cell{0, {}}));
    EXPECT_EQ(world->refusals().size(), 3u);
}

// A claim the bag has no room for is refused: the gift stays claimable and the bag as it was.
TEST_F(OnlineGiftWorldTest, AClaimTheBagHasNoRoomForChangesNothing) {
    world->editAccount("me", [](testserver::PlayerState& p) {
        std::erase_if(p.bag, [](const testserver::BagItem& g) { return g.itemId == testserver::WelfareOnlineGift{}.item; });
        p.bagLimit = static_cast<std::int32_t>(p.bag.size());
    });
    auto client = worldtest::loggedIn(server.port(), "me");
    const testserver::PlayerState before = *world->account("me");
    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { claim(*client, 2); }), err_code::ERR_PROPS_PUSH_INTO_PACK);
    EXPECT_EQ(statuses(*client), (Statuses{2, 1, 0, 0}));
    EXPECT_EQ(world->account("me")->bag.size(), before.bag.size());
}

}  // namespace

// The palace demo's sample data through a bare client: the producing first palace and the free
// second one, the two robberies in the log (one by a player, one by a non-player), the shield
// priced in the shield item, each run's award, and the bag that pays for it.
#include <gtest/gtest.h>

#include <atomic>

#include "protocol/module_core.pb.h"
#include "protocol/module_palace.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/world_client.h"

namespace {

namespace mp = module_palace;
namespace mc = module_core;

// Seeds one account, then reads it back over a real login in two requests, the palace list first
// and the robbery log second. The clock stands still throughout, so elapsed production time
// doesn't depend on how fast the test runs.
TEST(PalaceDemoWorld, TheDemoAccountProducesWaitsForAHeroineAndWasRobbed) {
    // Declared ahead of the server and world so that it is destroyed after them: the settings'
    // clock lambda holds a reference to it.
    std::atomic<std::int64_t> now{1'700'000'000};
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    testserver::PalaceWorldSettings settings;
    settings.now = [&now] { return now.load(); };
    auto module = std::make_unique<testserver::PalaceWorld>(*world, settings);
    // Taken before the move below, which leaves the unique_ptr null; the demo data is still to be
    // added through this pointer.
    testserver::PalaceWorld* palaces = module.get();
    world->addModule(std::move(module));
    auto demo = testserver::sampleAccount("demo", "Lan Ruo", 10001);
    demo.level = 40;
    testserver::addPalaceSample(demo);
    // Counted on the local account, before the world or a client is involved, so a failure here
    // points to the sample itself.
    EXPECT_EQ(demo.itemCount(testserver::PalaceWorld::kShieldItem), 3);
    EXPECT_EQ(demo.itemCount(testserver::PalaceWorld::kBlessItem), 5);
    EXPECT_EQ(demo.itemCount(testserver::PalaceWorld::kSecretKeyItem), 2);
    world->addAccount(demo);
    palaces->addPalaceDemo("demo");

    testserver::WorldClient client{server.port()};
    ASSERT_TRUE(client.login("demo"));
    ASSERT_TRUE(client.waitFor(mc::ID_ROLE_BASE_RES));
    client.send(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, mp::PBMsgEnterPalaceReq());
    auto frame = client.waitFor(mp::ID_S2C_PLAYER_PALACE_INFO_RES);
    ASSERT_TRUE(frame);
    auto info = frame->as<mp::PBMsgEnterPalaceRes>();
    ASSERT_TRUE(info);
    const auto& list = info->palace_info().palace_list();
    // Fatal on a mismatch, because the checks below index up to list[4].
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].hero_id(), 1001);
    // Only whole periods count: one and a half elapsed gives 1, and the half is dropped.
    EXPECT_EQ(testserver::PalaceWorld::periods(now - list[0].produce_begin_time()), 1) << "a period and a half";
    EXPECT_EQ(list[0].left_produce_num(), 2);
    ASSERT_EQ(list[0].soul_award().props_list_size(), 1);
    EXPECT_EQ(list[0].soul_award().props_list(0).props_info_id(), 3001) << "the heroine's soul";
    EXPECT_TRUE(list[1].is_opened());
    EXPECT_EQ(list[1].hero_id(), 0) << "free for a heroine";
    EXPECT_EQ(list[1].soul_award().props_list_size(), 0);
    // Indexes 2, 3 and 4 are the palaces still closed.
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(list[i].is_opened()) << i;
    ASSERT_EQ(info->avoid_war_consume().props_list_size(), 1);
    EXPECT_EQ(info->avoid_war_consume().props_list(0).props_info_id(), testserver::PalaceWorld::kShieldItem);

    client.send(mp::ID_C2S_OPERA_INFO_REQ, mp::PBMsgOperaInfoReq());
    auto logFrame = client.waitFor(mp::ID_S2C_OPERA_INFO_RES);
    ASSERT_TRUE(logFrame);
    auto log = logFrame->as<mp::PBMsgOperaInfoRes>();
    ASSERT_TRUE(log);
    // Guards the two indexed reads below. Entry 0 is the player's successful robbery, known by
    // role id; entry 1 is the non-player's failed one, known by its face.
    ASSERT_EQ(log->opera_log_size(), 2);
    EXPECT_TRUE(log->opera_log(0).success());
    EXPECT_EQ(log->opera_log(0).role_display().role_id(), testserver::kPalaceRivalRoleId);
    EXPECT_FALSE(log->opera_log(0).role_display().is_npc());
    EXPECT_FALSE(log->opera_log(1).success());
    EXPECT_TRUE(log->opera_log(1).role_display().is_npc());
    EXPECT_EQ(log->opera_log(1).role_display().face_id(), 103) << "a team of the non-player table";
    // Checked last so that it covers the login and both requests.
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

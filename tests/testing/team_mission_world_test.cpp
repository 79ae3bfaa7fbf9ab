// The team-mission world through bare clients: a created room with its fixture members walks a
// mission wave by wave (one report each, the third the boss with a drop for every member) and
// the account's progress moves on; the standing fixture room is joined and left; what the room
// does not allow is refused with the event's codes.
#include <gtest/gtest.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/team_mission_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace bi = module_bitch;
namespace mc = module_core;
using testserver::WorldClient;
using worldtest::await;

// Plays the mission rooms over two logged-in clients: alice owns a room and fights in it, bob
// joins, leaves or stands outside. The tests compare the replies and then the module's own record
// of fights. A fight request has to carry the room version of the latest reply, so the steps of a
// mission form a chain in which each reply supplies the input of the next request.
class TeamMissionWorldTest : public ::testing::Test {
protected:
    TeamMissionWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "teammission").empty());
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
        world->addAccount(testserver::sampleAccount("bob", "Lan Xi", 20002));
    }
    // ASSERT can stop a test here, which it cannot do in a constructor. The waits let a test begin
    // after the logins have been answered.
    void SetUp() override {
        ASSERT_TRUE(alice.login("alice"));
        ASSERT_TRUE(bob.login("bob"));
        ASSERT_TRUE(alice.waitFor(mc::ID_ROLE_BASE_RES));
        ASSERT_TRUE(bob.waitFor(mc::ID_ROLE_BASE_RES));
    }
    // Sends a fight for alice: upper is the mission, lower the wave in it. The optional is empty
    // when no answer comes, so callers assert on it before they read it.
    std::optional<bi::PBMsgBitchEnterBattleRes> start(int32_t upper, int32_t lower,
                                                        int32_t version) {
        bi::PBMsgBitchEnterBattleReq req;
        req.set_upper_battle_index(upper);
        req.set_lower_battle_index(lower);
        req.set_room_version(version);
        alice.send(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, req);
        return await<bi::PBMsgBitchEnterBattleRes>(alice, bi::ID_S2C_BITCH_ENTER_BATTLE_RES);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // The clients take the port when the fixture is built, so the server has to be declared before
    // them; they log in later, once the constructor has added their accounts.
    WorldClient alice{server.port()};
    WorldClient bob{server.port()};
};

TEST_F(TeamMissionWorldTest, ACreatedRoomFightsAMissionWaveByWaveToItsBoss) {
    alice.send(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, bi::PBMsgBitchRoomCreateReq());
    auto room = await<bi::PBMsgBitchRoomInfoRes>(alice, bi::ID_S2C_BITCH_ROOM_INFO_RES);
    ASSERT_TRUE(room);
    EXPECT_NE(room->room_id(), 0);
    EXPECT_EQ(room->captain_id(), 20001);
    ASSERT_EQ(room->member_info_size(), 3) << "the captain and two fixture members";
    EXPECT_EQ(room->member_info(0).member_info().display_info().role_name(), "Su Yun");
    EXPECT_EQ(room->member_info(1).prepare_status(), bi::E_PREPARE_STATUS_YES);
    int32_t version = room->room_version();
    for (int32_t wave = 1; wave <= 3; ++wave) {
        auto reply = start(1, wave, version);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->is_enter_success());
        ASSERT_EQ(reply->fight_report_size(), 1) << "one report per wave";
        EXPECT_EQ(reply->fight_report(0).fight_result(), 1);
        EXPECT_TRUE(reply->fight_report(0).has_src());
        EXPECT_EQ(reply->is_boss_battle(), wave == 3);
        // The reply names the battle that comes next, not the one just fought: wave 1 of mission 1
        // gives 1/2, wave 2 gives 1/3, and the boss gives 2/1.
        EXPECT_EQ(reply->upper_battle_index(), wave == 3 ? 2 : 1);
        EXPECT_EQ(reply->lower_battle_index(), wave == 3 ? 1 : wave + 1);
        EXPECT_EQ(reply->battle_drop_size(), wave == 3 ? 3 : 0);
        EXPECT_GT(reply->room_version(), version);
        // The version grows with a fight, and the next request has to bring the new one; a number
        // that does not match is refused.
        version = reply->room_version();
    }
    auto* module = dynamic_cast<testserver::TeamMissionWorld*>(world->module("teammission"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->fights().size(), 3u);
    alice.send(bi::ID_C2S_BITCH_REQUEST_PROGRESS_REQ, bi::PBMsgBitchRequestProgressReq());
    auto progress =
        await<bi::PBMsgBitchRequestProgressRes>(alice, bi::ID_S2C_BITCH_REQUEST_PROGRESS_RES);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->upper_battle_index(), 2);
    EXPECT_TRUE(world->refusals().empty());
}

// A server that runs for hours bounds the record of the fights: every mission fought through
// keeps the newest fights, the count goes on, and a reader from a number learns where the record
// starts; the room's own progress is untouched by the bound.
TEST_F(TeamMissionWorldTest, ABoundedFightRecordKeepsTheLastFightsAndCountsEvery) {
    auto* module = dynamic_cast<testserver::TeamMissionWorld*>(world->module("teammission"));
    ASSERT_NE(module, nullptr);
    module->keepFights(4);
    alice.send(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, bi::PBMsgBitchRoomCreateReq());
    auto room = await<bi::PBMsgBitchRoomInfoRes>(alice, bi::ID_S2C_BITCH_ROOM_INFO_RES);
    ASSERT_TRUE(room);
    int32_t version = room->room_version();
    for (int32_t mission = 1; mission <= 3; ++mission) {
        for (int32_t wave = 1; wave <= 3; ++wave) {
            auto reply = start(mission, wave, version);
            ASSERT_TRUE(reply);
            ASSERT_TRUE(reply->is_enter_success()) << mission << "/" << wave;
            version = reply->room_version();
        }
    }
    using Fights = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(module->fightCount(), 9u);
    // Fights are numbered from 0, so nine fights with four kept leaves numbers 5 to 8. Mission m
    // and wave w have number (m - 1) * 3 + (w - 1), which makes 2/3 number 5 and 3/3 number 8.
    EXPECT_EQ(module->fights(), (Fights{{2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    std::size_t from = 99;
    EXPECT_EQ(module->fightsFrom(0, &from).size(), 4u);
    EXPECT_EQ(from, 5u) << "the first five are gone";
    EXPECT_EQ(module->fightsFrom(8, &from), (Fights{{3, 3}}));
    EXPECT_EQ(from, 8u);
    // 9 is the number of the next fight: a reader that has seen everything gets an empty list, and
    // its position stays at 9.
    EXPECT_TRUE(module->fightsFrom(9, &from).empty());
    EXPECT_EQ(from, 9u);
    EXPECT_EQ(module->roomOf(20001).upper, 4) << "every mission passed";
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(TeamMissionWorldTest, TheFixtureRoomIsJoinedByQuickJoinAndLeft) {
    bi::PBMsgBitchRoomJoinReq join;
    // Room 0 asks for a quick join, and the standing room is the one found. It has three members
    // with bob in it, which fills it.
    join.set_room_id(0);
    bob.send(bi::ID_C2S_BITCH_ROOM_JOIN_REQ, join);
    auto room = await<bi::PBMsgBitchRoomInfoRes>(bob, bi::ID_S2C_BITCH_ROOM_INFO_RES);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->room_id(), testserver::kFixtureRoomId);
    EXPECT_EQ(room->captain_id(), testserver::kFixtureCaptain);
    EXPECT_EQ(room->member_info_size(), 3);
    EXPECT_EQ(room->room_status(), module_define::E_ROOM_STATUS_IS_FULL);
    bob.send(bi::ID_C2S_BITCH_ROOM_LEAVE_REQ, bi::PBMsgBitchRoomLeaveReq());
    // Leaving is answered with the same message type as joining, so the test empties the
    // connection and takes the last frame. A room id of 0 without members means no room.
    bob.drain();
    auto left = bob.received().back().as<bi::PBMsgBitchRoomInfoRes>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->room_id(), 0);
    EXPECT_EQ(left->member_info_size(), 0);
}

TEST_F(TeamMissionWorldTest, WhatTheRoomDoesNotAllowIsRefused) {
    alice.send(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, bi::PBMsgBitchRoomCreateReq());
    auto room = await<bi::PBMsgBitchRoomInfoRes>(alice, bi::ID_S2C_BITCH_ROOM_INFO_RES);
    ASSERT_TRUE(room);
    bi::PBMsgBitchRoomJoinReq joinFull;
    joinFull.set_room_id(room->room_id());
    bi::PBMsgBitchRoomJoinReq joinNone;
    joinNone.set_room_id(424242);
    bi::PBMsgBitchRoomKickReq kickSelf;
    kickSelf.set_member_id(20001);
    bi::PBMsgBitchRoomKickReq kickStranger;
    kickStranger.set_member_id(20002);
    // The two bad fight requests are wrong in one respect each: stale names the right battle with
    // a version that is off by 5, skip has the right version but asks for mission 2 while mission
    // 1 is unfought.
    bi::PBMsgBitchEnterBattleReq stale;
    stale.set_upper_battle_index(1);
    stale.set_lower_battle_index(1);
    stale.set_room_version(room->room_version() + 5);
    bi::PBMsgBitchEnterBattleReq skip;
    skip.set_upper_battle_index(2);
    skip.set_lower_battle_index(1);
    skip.set_room_version(room->room_version());
    struct Case {
        WorldClient* client;
        protocol::MessageId id;
        const google::protobuf::Message* body;
        int32_t code;
    };
    const bi::PBMsgBitchRoomCreateReq create;
    const bi::PBMsgBitchRoomLeaveReq leave;
    // The rows of alice come before those of bob, because the codes are collected per client
    // further down and joined in that order. Some rows also fix which check wins: alice, already
    // in a room, is told so even when joining room 424242, which does not exist.
    const Case cases[] = {
        {&alice, bi::ID_C2S_BITCH_ROOM_CREATE_REQ, &create, err_code::ERR_BITCH_ALREADY_HAS_ROOM},
        {&alice, bi::ID_C2S_BITCH_ROOM_JOIN_REQ, &joinNone, err_code::ERR_BITCH_ALREADY_IN_ROOM},
        {&alice, bi::ID_C2S_BITCH_ROOM_KICK_REQ, &kickSelf, err_code::ERR_BITCH_CAN_KICK_SELE},
        {&alice, bi::ID_C2S_BITCH_ROOM_KICK_REQ, &kickStranger, err_code::ERR_BITCH_NOT_IN_SAME_ROOM},
        {&alice, bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, &stale, err_code::ERR_BITCH_BATTLE_DATE_INVALID},
        {&alice, bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, &skip, err_code::ERR_BITCH_BATTLE_INDEX_INVALID},
        {&bob, bi::ID_C2S_BITCH_ROOM_JOIN_REQ, &joinFull, err_code::ERR_BITCH_ROOM_IS_FULL},
        {&bob, bi::ID_C2S_BITCH_ROOM_JOIN_REQ, &joinNone, err_code::ERR_BITCH_ROOM_OBJECT_INVALID},
        {&bob, bi::ID_C2S_BITCH_ROOM_LEAVE_REQ, &leave, err_code::ERR_BITCH_NOT_HAS_ROOM},
        {&bob, bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, &stale, err_code::ERR_BITCH_NOT_HAS_ROOM},
    };
    std::vector<int32_t> expected;
    for (const Case& c : cases) {
        c.client->send(c.id, *c.body);
        ASSERT_TRUE(c.client->waitFor(mc::ID_ERR_CODE_NOTICE)) << c.code;
        expected.push_back(c.code);
    }
    // Reads what is still on the way, so a surplus refusal would appear in the lists and make them
    // differ.
    alice.drain();
    bob.drain();
    std::vector<int32_t> codes = alice.errorCodes();
    for (int32_t code : bob.errorCodes()) codes.push_back(code);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(dynamic_cast<testserver::TeamMissionWorld*>(world->module("teammission"))
                  ->fights()
                  .size(),
              0u);
}

}  // namespace

// The team-mission room state from the test server's frames: room notices (joining, the room's
// progress from its members, leaving), readiness and order, the enter-battle reply's fight-tip
// indices and progress, the start-fight time-out ladder on the driven clock, the replay chain's
// end and the logout clearing.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "features/battle/fight_data.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"

namespace campaigntest {
namespace {

namespace bi = module_bitch;
using features::campaign::PvePlayerData;

// Builds one member entry for a room notice. The upper index is the member's next mission, which
// the room's progress is worked out from; the wave is fixed at 1. The name follows from the id, as
// in "role5" for 5.
bi::PBBitchRoomMemberInfo memberOf(int32_t roleId, int32_t upper, bool ready = false) {
    bi::PBBitchRoomMemberInfo m;
    auto* display = m.mutable_member_info()->mutable_display_info();
    display->set_role_id(roleId);
    display->set_role_name("role" + std::to_string(roleId));
    m.set_upper_battle_index(upper);
    m.set_lower_battle_index(1);
    m.set_prepare_status(ready ? bi::E_PREPARE_STATUS_YES : bi::E_PREPARE_STATUS_NOT);
    return m;
}

// Fixture that connects a client to the test server with the hub open and six missions defined.
// Tests feed the room state either by deliver(), which takes the whole path through the connection
// and the installed handlers, or by calling PvePlayerData directly. The results are read from
// three recordings (alerts, posted messages, started replays) and from the frames the server
// received.
class PveRoom : public CampaignTest {
protected:
    PveRoom() {
        buildUi();
        for (const char* stub :
             {features::campaign::kPvePanel, features::campaign::kPveMyTeamPopup,
              features::campaign::kPveTeamInfoPopup, features::campaign::kPvePassMissionPopup,
              features::campaign::kPveBattleWinPopup, "panels/BattleLosePopup"})
            stubScreen(stub);
        // Six missions of three waves each, set directly without reading a file. Later
        // expectations rest on these sizes: 7 is the first number above the last mission, and wave
        // 3 is the last of a mission.
        features::campaign::PveExplainInfoData six;
        for (int n = 1; n <= 6; ++n) {
            features::campaign::PveMissionItem item;
            item.Num = n;
            item.Name = "mission" + std::to_string(n);
            item.npcList = {101, 102, 103};
            six.ItemList.push_back(item);
        }
        features::campaign::PveMissionConfigData::Instance().setExplainData(six);
        app::PlayerData::Instance().roleId = kMe;
        // Alerts are recorded with their callbacks, so a test can check the wording and press OK
        // itself by calling onOk.
        features::campaign::campaignServices().showAlert =
            [this](const features::campaign::CampaignAlert& alert) {
                alerts.push_back(alert);
                return true;
            };
        // Both ends of the range are included. Messages are kept in order of arrival with repeats,
        // so a test can count them as well as look for one.
        for (int32_t id = 22501; id <= 22512; ++id)
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START,
            [this](int32_t, const core::BundlePtr& b) { starts.push_back(b); });
        features::campaign::installPveHandlers();
        server.awaitConnection();
        connect(server.port());
        // The hub has to be open before a test delivers a room notice, because notices are dropped
        // while it is closed.
        ui::PanelManager::Instance().ChangePanel(features::campaign::kPvePanel);
        frames(3);
    }
    // Sends one server message and runs a few frames so that the client handles it before the
    // caller checks anything. A failed ASSERT here leaves this helper but not the test that called
    // it.
    void deliver(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        ASSERT_TRUE(server.waitIdle());
        frames(4);
    }
    // Counts over everything the server has received in this test. Nothing resets it, so expected
    // values are totals and not increases.
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    // Picks the start-fight requests out of the received frames in order of arrival; frames of
    // another type yield nothing and are passed over.
    std::vector<bi::PBMsgBitchEnterBattleReq> startsSent() const {
        std::vector<bi::PBMsgBitchEnterBattleReq> out;
        for (const auto& f : server.frames())
            if (auto r = f.as<bi::PBMsgBitchEnterBattleReq>()) out.push_back(*r);
        return out;
    }
    // Delivers one notice carrying the complete member list. The room is 31 and its version 4
    // unless given, which are the values the tests compare with.
    void joinRoom(std::vector<bi::PBBitchRoomMemberInfo> members, int32_t captain = kMe,
                  int32_t version = 4) {
        bi::PBMsgBitchRoomInfoRes room;
        room.set_room_id(31);
        room.set_captain_id(captain);
        room.set_room_version(version);
        room.set_room_status(module_define::E_ROOM_STATUS_CAN_JOIN);
        for (auto& m : members) *room.add_member_info() = m;
        deliver(bi::ID_S2C_BITCH_ROOM_INFO_RES, room);
    }
    static bool isOpen(const char* path) {
        return ui::PanelManager::Instance().CheckPanelBase(path) != nullptr;
    }
    // Looks through everything recorded since the last posted.clear(), so clear first when an
    // earlier step may have posted the same id.
    bool wasPosted(int32_t id) const {
        return std::find(posted.begin(), posted.end(), id) != posted.end();
    }

    testserver::TestServer server;
    std::vector<features::campaign::CampaignAlert> alerts;
    std::vector<int32_t> posted;
    // One bundle per started replay. Tests hand these back to onReplayEnd to finish the replay.
    std::vector<core::BundlePtr> starts;
};

TEST_F(PveRoom, TheRoomProgressIsTheLowestPositiveNextMissionFromTheCaptainOn) {
    struct Case {
        int32_t captain;
        std::vector<std::pair<int32_t, int32_t>> members;  // role id, next mission
        int32_t progress;
    };
    // The captain's own next mission is the starting value, and a lower positive one replaces it
    // wherever it stands in the list. In the third case the start is 5, the 4 listed before the
    // captain lowers it, and 6 changes nothing.
    const Case cases[] = {
        {kMe, {{kMe, 3}, {2, 2}, {3, 0}}, 2},   // the member at 0 is skipped
        {kMe, {{kMe, 0}, {2, 2}, {3, 3}}, 0},   // a member is taken only when lower
        {kMe, {{2, 4}, {kMe, 5}, {3, 6}}, 4},
        {99, {{kMe, 3}, {2, 2}}, -1},           // no captain among them: unchanged
    };
    for (const Case& c : cases) {
        // Each case needs a new instance: the last one expects the initial -1 and would otherwise
        // still see the 4 of the case before.
        PvePlayerData::clearInstance();
        std::vector<bi::PBBitchRoomMemberInfo> members;
        for (auto [id, upper] : c.members) members.push_back(memberOf(id, upper));
        joinRoom(members, c.captain);
        EXPECT_EQ(PvePlayerData::Instance().getRoomProgress(), c.progress) << c.captain;
        EXPECT_EQ(PvePlayerData::Instance().getRoomId(), 31);
        EXPECT_EQ(PvePlayerData::Instance().getMyRoomVersion(), 4);
        EXPECT_TRUE(isOpen(features::campaign::kPveMyTeamPopup));
    }
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_RETMAP));
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO)) << "the open popup refreshes";
}

TEST_F(PveRoom, ANoticeWithoutARoomOrMembersLeavesTheRoom) {
    joinRoom({memberOf(kMe, 2), memberOf(5, 2)});
    ASSERT_EQ(PvePlayerData::Instance().getRoomId(), 31);
    // Joining posts MULTI_PVE_RETMAP too, so the record is emptied to make the check below speak
    // for leaving alone.
    posted.clear();
    bi::PBMsgBitchRoomInfoRes gone;
    gone.set_room_id(0);
    gone.set_room_status(module_define::E_ROOM_STATUS_NULL);
    deliver(bi::ID_S2C_BITCH_ROOM_INFO_RES, gone);
    EXPECT_EQ(PvePlayerData::Instance().getRoomId(), 0);
    EXPECT_EQ(PvePlayerData::Instance().UpperBattleIndex, -1);
    // Leaving asks the server for the own progress once. As the count covers the whole connection,
    // this also shows that joining sent no such request.
    EXPECT_EQ(count(bi::ID_C2S_BITCH_REQUEST_PROGRESS_REQ), 1);
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_KICK_ME));
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_RETMAP));
    EXPECT_EQ(PvePlayerData::Instance().getNowRoomStatus(), features::campaign::E_ROOM_STATUS_NULL);
    EXPECT_EQ(app::PlayerData::Instance().multiPveRoomStatus, 0);
}

TEST_F(PveRoom, NoticesAreDroppedWhileTheHubIsClosed) {
    ui::PanelManager::Instance().ChangePanel("panels/BattleLosePopup");
    // The notice must not go out until the hub has really closed, or it would still be accepted.
    ASSERT_TRUE(frameUntil([] { return !isOpen(features::campaign::kPvePanel); }));
    joinRoom({memberOf(kMe, 2)});
    EXPECT_EQ(PvePlayerData::Instance().getRoomId(), 0);
}

TEST_F(PveRoom, ReadinessAndOrderFollowTheServer) {
    // The empty entry in the middle has role id 0 and is not counted as a player, so three entries
    // give two.
    joinRoom({memberOf(kMe, 2), bi::PBBitchRoomMemberInfo(), memberOf(9, 2)});
    EXPECT_EQ(PvePlayerData::Instance().getNowRoomPlayerCount(), 2);
    posted.clear();
    bi::PBMsgBitchMemberPrepareStatusRes status;
    auto* s = status.add_member_prepare_status();
    s->set_member_id(9);
    s->set_prepare_status(bi::E_PREPARE_STATUS_YES);
    // Role 12345 is not in the room. Its entry is passed over without disturbing the others, and
    // the notice posts one status message as a whole, not one per entry.
    auto* stranger = status.add_member_prepare_status();
    stranger->set_member_id(12345);
    stranger->set_prepare_status(bi::E_PREPARE_STATUS_YES);
    deliver(bi::ID_S2C_BITCH_MEMBER_PREPARE_STATUS_RES, status);
    EXPECT_EQ(PvePlayerData::Instance().getPlayerById(9)->prepare_status(),
              bi::E_PREPARE_STATUS_YES);
    EXPECT_EQ(PvePlayerData::Instance().getPlayerById(kMe)->prepare_status(),
              bi::E_PREPARE_STATUS_NOT);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), core::MsgID::MULTI_PVE_UPDATE_PLAYER_STATUS),
              1);

    bi::PBMsgBitchBattleSequenceRes order;
    // Zeros are empty places and take no number: 7 becomes first and 9 second, although 9 stands
    // fourth in the list.
    for (int32_t id : {0, 7, 0, 9}) order.add_role_id(id);
    deliver(bi::ID_S2C_BITCH_BATTLE_SEQUENCE_RES, order);
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_SEQUENCE_CHANGE));
    auto& data = PvePlayerData::Instance();
    EXPECT_EQ(data.getPlayerSquenceNumById(9), 2);
    EXPECT_EQ(data.getPlayerSquenceNumById(7), 1);
    // Role 5 is not in the order and still gets 1, so a result of 1 does not prove that a role
    // fights first.
    EXPECT_EQ(data.getPlayerSquenceNumById(5), 1);

    // Only positive ids are sent, in the order given, so 0 and -3 drop out and 9 and the own role
    // remain.
    data.SetNowRoomPlayerIds({9, 0, kMe, -3});
    ASSERT_TRUE(frameUntil([this] { return count(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ) == 1; }));
    auto sent = server.frames().back().as<bi::PBMsgBitchBattleSequenceReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::vector<int32_t>(sent->role_id().begin(), sent->role_id().end()),
              (std::vector<int32_t>{9, kMe}));
}

TEST_F(PveRoom, TheEnterBattleReplySetsTheTipProgressVersionAndStatus) {
    struct Case {
        int32_t upper, lower, result;
        int32_t uiUpper, uiLower;
        int32_t roomProgress;
        features::campaign::ERoomStatus status;
    };
    // The reply names the position to fight next, while the tip shows the wave just fought. After
    // a win it therefore steps back by one: 4/3 gives 4/2, and 4/1 crosses into the mission before
    // and gives 3/3. After a loss the two are the same. An upper index of 0 means no mission is
    // left, so the tip shows the last wave, 6/3, and the progress becomes 6 + 1 = 7.
    const Case cases[] = {
        {0, 1, 1, 6, 3, 7, features::campaign::E_ROOM_STATUS_CAN_JOIN},  // all passed: count + 1
        {4, 1, 1, 3, 3, 4, features::campaign::E_ROOM_STATUS_IN_BATTE},  // won the last wave of 3
        {4, 3, 1, 4, 2, 4, features::campaign::E_ROOM_STATUS_IN_BATTE},
        {4, 2, 0, 4, 2, 4, features::campaign::E_ROOM_STATUS_IN_BATTE},  // lost: the wave stays
    };
    for (const Case& c : cases) {
        PvePlayerData::clearInstance();
        bi::PBMsgBitchEnterBattleRes reply;
        reply.set_is_enter_success(true);
        reply.set_upper_battle_index(c.upper);
        reply.set_lower_battle_index(c.lower);
        reply.set_room_version(12);
        // One report is enough to start a replay chain, which is why canFight turns false and four
        // cases leave four entries in starts.
        reply.add_fight_report()->set_fight_result(c.result);
        PvePlayerData::Instance().SetEnterBattleRes(reply);
        auto& d = PvePlayerData::Instance();
        EXPECT_EQ(d.GetUIUpperIndex(), c.uiUpper) << c.upper << "/" << c.lower;
        EXPECT_EQ(d.GetUILowerIndex(), c.uiLower) << c.upper << "/" << c.lower;
        EXPECT_EQ(d.getRoomProgress(), c.roomProgress);
        EXPECT_EQ(d.getMyRoomVersion(), 12);
        EXPECT_EQ(d.getNowRoomStatus(), c.status);
        EXPECT_FALSE(d.canFight) << "the replay chain runs";
    }
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0]->getValue<int>("fightType"), features::battle::FightData::MultiPve);
}

TEST_F(PveRoom, AReplyThatFailsOrArrivesDuringAChainStopsEarly) {
    auto& d = PvePlayerData::Instance();
    bi::PBMsgBitchEnterBattleRes refused;
    // A refused reply is dropped before its index is looked at: the 3 set below does not reach the
    // progress, which stays at -1.
    refused.set_is_enter_success(false);
    refused.set_upper_battle_index(3);
    d.SetEnterBattleRes(refused);
    EXPECT_EQ(d.getRoomProgress(), -1);
    EXPECT_TRUE(starts.empty());

    // An empty list: nothing to play, yet the progress, version and status move on.
    bi::PBMsgBitchEnterBattleRes empty;
    empty.set_is_enter_success(true);
    empty.set_upper_battle_index(3);
    empty.set_lower_battle_index(2);
    empty.set_room_version(8);
    d.SetEnterBattleRes(empty);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(d.canFight);
    EXPECT_EQ(d.getRoomProgress(), 3);
    // The wave progress is one less than the reply's lower index, here 2 - 1 = 1.
    EXPECT_EQ(d.getRoomLowerProgress(), 1);
    EXPECT_EQ(d.getMyRoomVersion(), 8);
    EXPECT_EQ(d.getNowRoomStatus(), features::campaign::E_ROOM_STATUS_IN_BATTE);
}

// Follows a start request that gets no answer. Each wait lasts five seconds: the first two end in
// a notice and a resend, the third in an error alert offering a reconnect, and pressing OK there
// sends the fourth and last request.
TEST_F(PveRoom, TheStartLadderResendsTwiceThenOffersOneManualResend) {
    joinRoom({memberOf(kMe, 2), memberOf(5, 2)});
    auto& d = PvePlayerData::Instance();
    d.PveStartFightReq(d.RealUpperBattleIndex, 1, d.getMyRoomVersion());
    d.PveStartFightReq(d.RealUpperBattleIndex, 1, d.getMyRoomVersion());  // pending: ignored
    ASSERT_TRUE(frameUntil([this] { return startsSent().size() == 1; }));
    EXPECT_EQ(startsSent()[0].upper_battle_index(), 2);
    EXPECT_EQ(startsSent()[0].room_version(), 4);
    EXPECT_EQ(d.getNowRoomStatus(), features::campaign::E_ROOM_STATUS_IN_BATTE);
    const int perSecond = 30;
    // The five extra frames carry the clock past the first deadline. The later waits of exactly
    // five seconds keep that lead, so each of them ends just after the next deadline.
    frames(5 * perSecond + 5);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].content, "Pve_Try_Connect_Sever");
    EXPECT_FALSE(alerts[0].onCancel) << "a notice without Cancel";
    frames(5 * perSecond);
    EXPECT_EQ(alerts.size(), 2u);
    frames(5 * perSecond);
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[2].content, "Pve_Connect_Sever_Error");
    EXPECT_EQ(alerts[2].okLabel, std::optional<std::string>("Pve_Reconnect"));
    // Requests reach the server over the connection and not at once, so the count is awaited.
    // Three are the first request and its two resends.
    ASSERT_TRUE(frameUntil([this] { return startsSent().size() == 3; }));
    alerts[2].onOk();
    ASSERT_TRUE(frameUntil([this] { return startsSent().size() == 4; }));
    EXPECT_EQ(d.ReqIndex(), 4);
    // Twelve seconds would hold two more time-outs, so a ladder that went on would show up here as
    // another alert or request.
    frames(12 * perSecond);
    EXPECT_EQ(alerts.size(), 3u) << "silence after the fourth";
    EXPECT_EQ(startsSent().size(), 4u);
}

TEST_F(PveRoom, TheReplyCancelsTheTimeOutAndNothingIsSentDuringAChain) {
    joinRoom({memberOf(kMe, 2), memberOf(5, 2)});
    auto& d = PvePlayerData::Instance();
    // Starts the time-out that the reply below has to cancel.
    d.PveStartFightReq(2, 1, 4);
    bi::PBMsgBitchEnterBattleRes reply;
    reply.set_is_enter_success(true);
    reply.set_upper_battle_index(2);
    reply.set_lower_battle_index(2);
    reply.set_room_version(5);
    reply.add_fight_report()->set_fight_result(1);
    deliver(bi::ID_S2C_BITCH_ENTER_BATTLE_RES, reply);
    EXPECT_EQ(d.ReqIndex(), 0);
    EXPECT_FALSE(d.canFight);
    ASSERT_EQ(starts.size(), 1u);
    // Mission 2 reached above the own progress: the awards went to the bag.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].content, "Pve_Award_In_Pack");
    // Six seconds is longer than the five-second time-out, so a timer left running would have
    // added a second alert by now.
    frames(6 * 30);
    EXPECT_EQ(alerts.size(), 1u) << "the reply dropped the time-out";
    // The replay was never reported as ended, so canFight is still false and this call returns
    // without sending or starting a time-out.
    d.PveStartFightReq(2, 2, 5);
    frames(6 * 30);
    EXPECT_EQ(startsSent().size(), 1u);
    EXPECT_EQ(d.ReqIndex(), 0) << "nothing sent, nothing counted";
    EXPECT_EQ(alerts.size(), 1u);
}

// With six missions defined, 7 is one past the end. It goes out as 0, the same value a reply uses
// when no mission is left.
TEST_F(PveRoom, AStartAboveTheMissionCountSendsZero) {
    PvePlayerData::Instance().PveStartFightReq(7, 1, 3);
    ASSERT_TRUE(frameUntil([this] { return startsSent().size() == 1; }));
    EXPECT_EQ(startsSent()[0].upper_battle_index(), 0);
}

// The test takes the battle screen's part by calling onReplayEnd with the bundle of each started
// replay. While reports remain, that call starts the next one; after the last, the client tells
// the server that the display has ended and allows fighting again.
TEST_F(PveRoom, TheChainReplaysEveryReportThenEndsByTheLastResult) {
    joinRoom({memberOf(kMe, 2), memberOf(5, 2)});
    bi::PBMsgBitchEnterBattleRes reply;
    reply.set_is_enter_success(true);
    reply.set_upper_battle_index(2);
    reply.set_lower_battle_index(3);
    for (int i = 0; i < 2; ++i) reply.add_fight_report()->set_fight_result(1);
    reply.set_is_boss_battle(false);
    auto& d = PvePlayerData::Instance();
    d.SetEnterBattleRes(reply);
    ASSERT_EQ(starts.size(), 1u);
    // Emptied so that the messages checked after the chain can't come from joining or from the
    // reply.
    posted.clear();
    d.onReplayEnd(true, starts[0]);
    EXPECT_EQ(starts.size(), 2u) << "the second report";
    EXPECT_EQ(count(bi::ID_C2S_BITCH_REPORT_DISPLAY_END_REQ), 0);
    d.onReplayEnd(true, starts[1]);
    ASSERT_TRUE(frameUntil(
        [this] { return count(bi::ID_C2S_BITCH_REPORT_DISPLAY_END_REQ) == 1; }));
    EXPECT_TRUE(d.canFight);
    // The return to the room and the automatic next fight are given some frames to be posted after
    // the chain has ended.
    frames(20);
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_RETURN_ROOM));
    EXPECT_TRUE(wasPosted(core::MsgID::MULTI_PVE_TEAM_AUTOFIGHT));

    // A boss wave opens the win popup with the fight's bundle.
    reply.set_is_boss_battle(true);
    // The same message object is used again, so its two old reports must go; otherwise the chain
    // would not be over after one replay.
    reply.clear_fight_report();
    reply.add_fight_report()->set_fight_result(1);
    d.SetEnterBattleRes(reply);
    // The newest bundle belongs to the boss fight, as the earlier entries in starts come from the
    // first chain.
    d.onReplayEnd(true, starts.back());
    frames(3);
    EXPECT_TRUE(isOpen(features::campaign::kPveBattleWinPopup));
}

// Logs out while a start request is still waiting for its answer, so both the stored room state
// and the running time-out have to be dropped.
TEST_F(PveRoom, LogoutClearsTheRoomButKeepsTheDefinitions) {
    joinRoom({memberOf(kMe, 2), memberOf(5, 2)});
    PvePlayerData::Instance().PveStartFightReq(2, 1, 4);
    app::runLogoutHooks(app::LogoutStage::Always);
    auto& d = PvePlayerData::Instance();
    EXPECT_EQ(d.getRoomId(), 0);
    EXPECT_EQ(d.memberCount(), 0);
    EXPECT_EQ(d.getRoomProgress(), -1);
    EXPECT_EQ(d.ReqIndex(), 0);
    // The six definitions set by the fixture belong to another object than the room state and
    // outlast the logout.
    EXPECT_EQ(features::campaign::PveMissionConfigData::Instance().getMaxMissionCount(), 6);
    // Runs past the five-second deadline of the request sent before logout; a surviving timer
    // would raise its connection notice here.
    frames(6 * 30);
    EXPECT_TRUE(alerts.empty()) << "the time-out went with the room";
}

}  // namespace
}  // namespace campaigntest

// The palace replies from the test server: where each lands in the model (host or target), what
// it posts and in which order, the searches that wait for their reply, and the replies a
// server sends about palaces or targets the client no longer shows.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "palace_server_fixture.h"
#include "protocol/module_palace.pb.h"

namespace palacetest {
namespace {

using core::MsgID;

class PalaceReplies : public PalaceServerTest {
protected:
    PalaceReplies() {
        // Only these ids reach posted, so comparing the whole vector also proves that none of the
        // others listed was sent.
        recordPosts({MsgID::PALACE_INNER_FLUSH_DATA, MsgID::PALACE_REFRESH_PLUNDER_CD, MsgID::PALACE_LOG_NOTIFY,
                     MsgID::PALACE_LOG_RES, MsgID::PALACE_CURSE_PLAYER, MsgID::PALACE_BUFF_INFO, MsgID::FIGHT_START});
    }
    // Makes the role the current target through an explore reply. That reply posts a message as
    // well, so tests that compare posted afterwards clear it first.
    void showTarget(int roleId) {
        mp::PBMsgExploreRes res;
        res.mutable_role_display()->set_role_id(roleId);
        *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 130);
        deliver(mp::ID_S2C_EXPLORE_RES, res);
    }
};

TEST_F(PalaceReplies, OnePalaceGoesToTheHostOrToTheTargetItWasAskedFor) {
    mp::PBMsgPalaceRes own;
    *own.mutable_palace() = palace(2, 1002, 70);
    // 7001 is the role id the fixture gives the player, so this reply belongs to the host.
    own.set_req_role_id(7001);
    deliver(mp::ID_S2C_PALACE_RES, own);
    ASSERT_NE(palaceModel().HostPlayer().GetPalaceAccordingPalaceID(2), nullptr);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_INNER_FLUSH_DATA}));

    showTarget(8002);
    mp::PBMsgPalaceRes theirs;
    *theirs.mutable_palace() = palace(3, 1003, 70);
    theirs.set_req_role_id(8002);
    deliver(mp::ID_S2C_PALACE_RES, theirs);
    EXPECT_NE(palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(3), nullptr);

    // A reply asked for by the previous target's clock, after a new search.
    showTarget(8003);
    mp::PBMsgPalaceRes late;
    *late.mutable_palace() = palace(4, 1004, 70);
    // The target is 8003 by now, and a reply for 8002 fits neither side. It must be dropped, not
    // stored in the host as a fallback.
    late.set_req_role_id(8002);
    deliver(mp::ID_S2C_PALACE_RES, late);
    EXPECT_EQ(palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(4), nullptr);
    EXPECT_EQ(palaceModel().HostPlayer().GetPalaceAccordingPalaceID(4), nullptr);
}

TEST_F(PalaceReplies, SearchAndCurrentTargetAreBothASearchAndAwaited) {
    for (auto [request, reply] : {std::pair{&PalaceGameRequest::GetAttackTargetInfo, mp::ID_S2C_EXPLORE_RES},
                                  std::pair{&PalaceGameRequest::SendCurrentTargetReq, mp::ID_S2C_CUR_TARGET_RES}}) {
        // Both rounds share one fixture, so the first round's message has to go before the second
        // is compared.
        posted.clear();
        bundles.clear();
        request();
        // Gives the request a few frames before the waiting state is read.
        frames(3);
        EXPECT_TRUE(net::NetManager::Instance().awaited());
        mp::PBMsgExploreRes res;
        res.mutable_role_display()->set_role_id(8002);
        *res.mutable_palace_list()->add_palace_list() = palace(1);
        deliver(reply, res);
        EXPECT_FALSE(net::NetManager::Instance().awaited());
        // Fatal on purpose: the next line reads bundles[0], which exists only if a message was
        // posted.
        ASSERT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_INNER_FLUSH_DATA}));
        // The current-target reply also reports the explore type, so listeners treat both as a
        // search.
        EXPECT_EQ(bundles[0]->getValue<int>("From"), mp::E_PALACE_TARGET_TYPE_EXPLORE);
    }
}

TEST_F(PalaceReplies, RobResultReplaysThenTakesTheXinjiWon) {
    showTarget(8002);
    posted.clear();
    // Only items with id 33 count as xinji, and the last one wins without adding up: 15 then 25
    // gives 25, while the 999 of id 2 is passed over.
    struct {
        const char* name;
        std::vector<std::pair<int, int>> drop;  // (info id, amount)
        int gain;
    } cases[] = {{"two xinji items: the last", {{33, 15}, {33, 25}}, 25},
                 {"a first item of another kind", {{2, 999}, {33, 30}}, 30},
                 {"no drop", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        mp::PBMsgPlunderRes res;
        res.mutable_fight_report()->set_fight_result(1);
        for (auto [id, num] : c.drop) {
            auto* item = res.mutable_fight_drop()->add_props_list();
            item->set_props_info_id(id);
            item->set_props_num(num);
        }
        *res.mutable_palace() = palace(1, 1001, 130, 1);
        res.mutable_explore_consume()->add_props_list()->set_props_num(3000);
        // The stored timer is checked below as one second later than the time sent: 600 becomes
        // 601.
        res.set_plunder_cd(static_cast<int32_t>(kNow + 600));
        deliver(mp::ID_S2C_PLUNDER_RES, res);
        EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::FIGHT_START})) << "the cooldown is stored quietly";
        C_PSTarget& target = palaceModel().TargetPlayer();
        // The target stays the same through the cases, so 0 in the last one also proves that the
        // 30 from the case before was not kept.
        EXPECT_EQ(target.PlayerInfo().m_iPlunderedGain, c.gain);
        if (!c.drop.empty()) {
            EXPECT_EQ(target.GetPalaceAccordingPalaceID(1)->IdentityAndProduceInfo().m_iCurrBeenStolenXinjiValue, c.gain);
        }
        // Still 1 after three replies, so the number comes from the palace record and is not
        // counted up on each robbery.
        EXPECT_EQ(target.GetPalaceAccordingPalaceID(1)->IdentityAndProduceInfo().m_iCurrBenStolenTimes, 1);
        EXPECT_EQ(palaceModel().HostPlayer().SearchConsume->props_num(), 3000);
        EXPECT_EQ(palaceModel().HostPlayer().PlayerInfo().m_iRobTimer, kNow + 601);
    }
}

// The debuff id is passed on in the bundle as NaughtyId, and without a drop no gain popup may
// open.
TEST_F(PalaceReplies, ForcedCurseWithoutADropOnlyPosts) {
    mp::PBMsgForceCurseRes res;
    res.set_curse_debuff_id(2);
    deliver(mp::ID_S2C_FORCE_CURSE_RES, res);
    ASSERT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_CURSE_PLAYER}));
    EXPECT_EQ(bundles[0]->getValue<int>("NaughtyId"), 2);
    EXPECT_FALSE(isOpen("GainPropPopup"));
}

TEST_F(PalaceReplies, OwnPalaceResultsForAPalaceTheHostLacksChangeNothing) {
    // The host has no palace 4 here. A production result may update a palace the host already has
    // but must not add one, and the refusal is visible only in the log.
    mp::PBMsgBeginProduceRes res;
    *res.mutable_palace() = palace(4, 1004, 0);
    deliver(mp::ID_S2C_BEGIN_PRODUCE_RES, res);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(palaceModel().HostPlayer().GetPalaceAccordingPalaceID(4), nullptr);
    EXPECT_TRUE(log.contains("unknown palace 4"));
}

TEST_F(PalaceReplies, HostInformationThenCooldownThenLogInOrder) {
    mp::PBMsgEnterPalaceRes info;
    // Five different ids are needed because the host's total is checked as 5 below.
    for (int id = 1; id <= 5; ++id) *info.mutable_palace_info()->add_palace_list() = palace(id);
    info.mutable_palace_info()->mutable_plunder_buff_info()->set_percent(1500);
    // Gives each of the three cost lists an entry before the information is delivered.
    for (auto* list : {info.mutable_avoid_war_consume(), info.mutable_bless_consume(), info.mutable_explore_consume()})
        list->add_props_list()->set_props_num(10);
    deliver(mp::ID_S2C_PLAYER_PALACE_INFO_RES, info);
    mp::PBMsgOperaInfoRes logRes;
    logRes.add_opera_log()->set_time(5);
    deliver(mp::ID_S2C_OPERA_INFO_RES, logRes);
    // The single information reply accounts for the first three messages in this order, and the
    // log reply adds the fourth.
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_INNER_FLUSH_DATA, MsgID::PALACE_BUFF_INFO,
                                            MsgID::PALACE_REFRESH_PLUNDER_CD, MsgID::PALACE_LOG_RES}));
    EXPECT_EQ(palaceModel().HostPlayer().DTotalPalaces().size(), 5u);
    EXPECT_EQ(palaceModel().HostPlayer().PlayerLog->opera_log_size(), 1);
}

TEST_F(PalaceReplies, FriendAndLinkTargetsOpenThePalaceScreenInTargetMode) {
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    *res.mutable_palace_list()->add_palace_list() = palace(1);
    deliver(mp::ID_S2C_ENTER_FRIEND_PALACE_RES, res);
    // The cast gives null both when no panel is open at that path and when it is of another type,
    // so the assertion below covers both before mode() is read.
    auto* screen = dynamic_cast<PanelPalacePlayerPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(PanelPalacePlayerPopup::kPath));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode(), mp::E_PALACE_TARGET_TYPE_FRIEND);
}

}  // namespace
}  // namespace palacetest

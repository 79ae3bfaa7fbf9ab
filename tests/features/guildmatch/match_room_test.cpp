// The match rooms of both tournaments from their shipped templates: the own-side, decided and
// new-round gate (a new round asks for its replay and holds the old content back), the countdown
// and button-group tables, the inspiration confirmation with its one-at-a-time guard, and the
// cross-server room without its stage timer.
#include "features/guildmatch/match_room.h"

#include <gtest/gtest.h>

#include "features/guildmatch/match_kit.h"

#include "../guild/guild_popup_fixture.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "features/growth/attr_change_popup.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "gui/label.h"
#include "protocol/module_core.pb.h"
#include "testing/clock/fake_clock.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using features::guildmatch::GuildGlobalMatchManager;
using features::guildmatch::GuildMatchManager;
using features::guildmatch::MatchRoomButtons;
using features::guildmatch::MatchRoomRules;

// Each id must stay paired with the protobuf type passed to sentOf in the tests, because the
// queued bytes are read back as that type.
constexpr int kReportByRoundReq = 16411;
constexpr int kInspireReq = 16409;
constexpr int kNewestReportReq = 18447;

// The rooms under test read singletons (player data and the two match managers), so the fixture
// writes a known state before each test and puts values back afterwards. The player belongs to
// guild 8, which localRoom places second, so the own side of a local room is index 1.
class MatchRoomTest : public guildtest::GuildPopupTest {
protected:
    MatchRoomTest() {
        features::guildmatch::registerGuildMatchComponents();
        // The wordings differ on purpose: "over" and "global over" show which tournament's text
        // was used. The bars in the inspiration text keep its four slots apart, so a slot filled
        // with nothing is still visible in the result.
        core::LanguageUtil::Init(
            "GuildMatch_Popup_CountDown_End = over\nGuildGlobalMatch_Popup_CountDown_End = global over\n"
            "GuildMatch_Popup_CountDown_Fight = fight {0}\nGuildMatch_Popup_CountDown_SetSquare = set {0}\n"
            "Common_Time_HMS = {hh}:{mm}:{ss}\nServer_Name = S{0}\n"
            "GuildMatch_InspirePopup_Content = {0}|{1}|{2}|{3}\n");
    }
    void SetUp() override {
        GuildPopupTest::SetUp();
        module_core::PBRoleGuildBase base;
        base.set_guild_id(8);
        app::PlayerData::Instance().guildBase = base;
        GuildMatchManager& m = GuildMatchManager::Instance();
        m.MatchStatus = GuildMatchManager::E_GUILD_MATCH_FIGHT;
        // Round 1, no replay running and no next-round time are the baseline. With NextRoundTime
        // at 0, an undecided fight room shows the end text instead of a countdown, and a test
        // raises RoundIndex to make a round count as new.
        m.RoundIndex = 1;
        m.Fighting = false;
        m.NextRoundTime = 0;
    }
    void TearDown() override {
        // The popups are closed and two frames run before the shared state below is reset, so
        // whatever closing leaves for a later frame still finds the player's guild and the match
        // state.
        manager().CloseAllPopups();
        frames(2);
        app::PlayerData::Instance().guildBase.reset();
        GuildMatchManager& m = GuildMatchManager::Instance();
        m.MatchStatus = 0;
        m.RoundIndex = 0;
        m.NextRoundTime = 0;
        // Opening a room writes its index here, so it has to go back to -1 or the next test would
        // start inside room 4.
        m.CurrentRoomId = -1;
        GuildGlobalMatchManager::Instance().MatchStatus = 0;
        GuildGlobalMatchManager::Instance().MatchType = 0;
        GuildGlobalMatchManager::Instance().CurrentRoomId = -1;
    }

    // Room 4 of guilds 7 and 8 (the player's), undecided unless told.
    static std::shared_ptr<gm::PBMsgEnterGuildMatchFightRes> localRoom(int result = 0) {
        // Only guild 7's brief takes the result, guild 8's stays 0; localRoom(1) is therefore a
        // decided room. Role ids come from the guild id: leader 70 and fighter 71 for guild 7, 80
        // and 81 for guild 8.
        auto res = std::make_shared<gm::PBMsgEnterGuildMatchFightRes>();
        res->mutable_stat()->set_guild_match_index(4);
        for (int id : {7, 8}) {
            gm::PBGuildMatchBrief* b = res->mutable_stat()->add_guild_square();
            b->set_guild_id(id);
            b->set_guild_name("G" + std::to_string(id));
            b->set_fight_result(id == 7 ? result : 0);
            b->mutable_role_display()->set_role_id(id * 10);
            b->mutable_role_display()->set_main_hero_id(1001);
            // Fighters are appended in the same loop as the briefs, so one index means the same
            // guild in both lists.
            gm::PBGuildMatchHeroSquareInfo* f = res->add_square_info();
            f->mutable_role_display()->set_role_id(id * 10 + 1);
            f->mutable_role_display()->set_main_hero_id(1001);
            f->mutable_hero_list()->add_hero_list()->set_hero_id(1001);
        }
        return res;
    }
    // The static casts check nothing at run time, so the flag has to match the message really
    // passed in. They restore the concrete response type, and "Res" is stored as a pointer to that
    // type, not to the protobuf base class.
    static core::BundlePtr bundleOf(std::shared_ptr<const google::protobuf::Message> res, bool global = false) {
        core::BundlePtr b = core::Bundle::create();
        if (global) {
            b->setValue("Res", std::static_pointer_cast<const ggm::PBS2CMsgMatchGroupInfoRes>(res));
        } else {
            b->setValue("Res", std::static_pointer_cast<const gm::PBMsgEnterGuildMatchFightRes>(res));
        }
        return b;
    }
    features::guildmatch::GuildMatchPopup* openLocal(
        std::shared_ptr<gm::PBMsgEnterGuildMatchFightRes> res) {
        return open<features::guildmatch::GuildMatchPopup>(
            features::guildmatch::match_paths::kMatchPopup.c_str(), bundleOf(res));
    }
};

TEST_F(MatchRoomTest, TheRoundGateAsksForANewRoundsReplayAndHoldsTheRoomBack) {
    features::guildmatch::GuildMatchPopup* room = openLocal(localRoom());
    ASSERT_NE(room, nullptr);
    // At opening the manager's round is taken as seen: nothing is asked.
    EXPECT_EQ(room->mCurrentRound, 1);
    EXPECT_EQ(sent(kReportByRoundReq), 0);
    EXPECT_EQ(GuildMatchManager::Instance().CurrentRoomId, 4);
    // Guild 8 is the second brief, so the own-guild mark belongs on the second card only.
    EXPECT_TRUE(room->_playerGuild2->_myGuild->activeSelf());
    EXPECT_FALSE(room->_playerGuild1->_myGuild->activeSelf());

    // The same round refreshes normally.
    room->refreshPanel(bundleOf(localRoom()));
    EXPECT_EQ(sent(kReportByRoundReq), 0);
    EXPECT_FALSE(room->mNeedRefresh);

    // A new round while a replay runs: the round is taken, nothing asked, the room redraws.
    GuildMatchManager::Instance().RoundIndex = 2;
    // Fighting is what separates this step from the idle one below: round 2 differs from the seen
    // round 1, but with a replay running the gate only records the new round and lets the redraw
    // through.
    GuildMatchManager::Instance().Fighting = true;
    room->refreshPanel(bundleOf(localRoom()));
    EXPECT_EQ(room->mCurrentRound, 2);
    EXPECT_EQ(sent(kReportByRoundReq), 0);
    EXPECT_FALSE(room->mNeedRefresh);

    // A new round while idle: the round's replay is asked for and the room keeps its content.
    GuildMatchManager::Instance().Fighting = false;
    GuildMatchManager::Instance().RoundIndex = 3;
    // A marker text makes a redraw visible. NextRoundTime is still 0, so a redraw would replace
    // "before" with "over".
    room->_countDown->setText("before");
    room->refreshPanel(bundleOf(localRoom()));
    auto asked = sentOf<gm::PBMsgGuildMatchReportByFightNumReq>(kReportByRoundReq);
    ASSERT_EQ(asked.size(), 1u);
    // The request names the room's index and the manager's new round 3, not the round 2 the room
    // had seen until then.
    EXPECT_EQ(asked[0]->guild_match_index(), 4);
    EXPECT_EQ(asked[0]->cur_fight_num(), 3);
    EXPECT_TRUE(room->mNeedRefresh);
    EXPECT_EQ(room->_countDown->text(), "before");

    // A reply without two guilds is ignored.
    auto broken = localRoom();
    // Dropping guild 8 leaves one brief. The room returns without clearing mNeedRefresh, so it
    // goes on waiting for a usable reply.
    broken->mutable_stat()->mutable_guild_square()->RemoveLast();
    room->refreshPanel(bundleOf(broken));
    EXPECT_TRUE(room->mNeedRefresh);
}

TEST_F(MatchRoomTest, LocalCountdownAndButtonTables) {
    struct Case {
        // An own of -1 means the player has no side in the room, otherwise it is the side's index.
        // A next of 0 means no further round is scheduled. The three button flags are the group of
        // stage 2, the fight group and the end group, in that order.
        int own, stage;
        bool decided;
        int next;
        bool endText;
        MatchRoomButtons buttons;
    };
    // The text and the buttons follow different rules. A decided room at stage 2 shows the end
    // text but keeps its first group, and stage 3 with no next round shows the end text with the
    // fight group still up. Only a decision, a missing own side or stage 4 brings the end group,
    // and a spectator at stage 2 gets no group at all.
    const Case cases[] = {
        {1, 2, false, 100, false, {true, false, false}},  {-1, 2, false, 100, false, {false, false, false}},
        {1, 2, true, 100, true, {true, false, false}},    {1, 3, false, 100, false, {false, true, false}},
        {1, 3, false, 0, true, {false, true, false}},     {1, 3, true, 100, true, {false, false, true}},
        {-1, 3, false, 100, false, {false, false, true}}, {1, 4, false, 100, true, {false, false, true}},
        {-1, 4, true, 0, true, {false, false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchRoomRules::localEndText(c.stage, c.decided, c.next), c.endText)
            << "stage " << c.stage << " decided " << c.decided << " next " << c.next;
        EXPECT_EQ(MatchRoomRules::localButtons(c.own, c.stage, c.decided), c.buttons)
            << "own " << c.own << " stage " << c.stage << " decided " << c.decided;
    }
    // Both arguments are in milliseconds and a started second counts as a whole one: 10001 ms
    // ahead gives 11, not 10. A time already past gives 0, never a negative count.
    EXPECT_EQ(features::guildmatch::match_kit::secondsTo(10'001, 0), 11);
    EXPECT_EQ(features::guildmatch::match_kit::secondsTo(0, 5'000), 0);
    // The third sprite carries the whole percent of a value held in hundredths: 250 gives 2, and
    // 99 is cut down to 0 instead of being rounded up to 1.
    EXPECT_EQ(MatchRoomRules::valueUpSprites(250)[2], "bao_2");
    EXPECT_EQ(MatchRoomRules::valueUpSprites(99)[2], "bao_0");
}

TEST_F(MatchRoomTest, TheRoomDrawsItsStage) {
    // Fight stage with no next round: the end text, the own side's fight group.
    features::guildmatch::GuildMatchPopup* room = openLocal(localRoom());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->_countDown->text(), "over");
    EXPECT_EQ(room->shownButtons(), (MatchRoomButtons{false, true, false}));
    EXPECT_TRUE(room->_playerGuild1->_fightView->gameObject()->activeSelf());

    // A countdown to the next round, driven by the clock.
    testkit::FakeClock clock(1'700'000'000'000);
    GuildMatchManager::Instance().NextRoundTime = 1'700'000'065;
    room->refreshPanel(bundleOf(localRoom()));
    EXPECT_EQ(room->_countDown->text(), "fight 00:01:05");

    // Decided in a new round (its replay already running): the finish view, the end group and
    // the end text.
    GuildMatchManager::Instance().RoundIndex = 2;
    GuildMatchManager::Instance().Fighting = true;
    auto decided = localRoom(1);
    // One result list for each guild, in the order of the briefs, so both cards find an entry at
    // their own index.
    decided->add_result_role_list();
    decided->add_result_role_list();
    room->refreshPanel(bundleOf(decided));
    EXPECT_EQ(room->_countDown->text(), "over");
    EXPECT_EQ(room->shownButtons(), (MatchRoomButtons{false, false, true}));
    EXPECT_TRUE(room->_playerGuild1->_finishView->gameObject()->activeSelf());

    // A spectator sees only the end group in the fight stage.
    app::PlayerData::Instance().guildBase.reset();
    room->refreshPanel(bundleOf(localRoom()));
    EXPECT_EQ(room->shownButtons(), (MatchRoomButtons{false, false, true}));
}

TEST_F(MatchRoomTest, TheInspirationIsConfirmedAndSentOnceAtATime) {
    // The room has to be open first: confirming in the popup goes through it, which is why the
    // pending guard is read from the room and the request carries its index 4.
    features::guildmatch::GuildMatchPopup* room = openLocal(localRoom());
    ASSERT_NE(room, nullptr);
    gm::PBGuildMatchBuff buff;
    buff.set_inspire_type(1);
    // Values are in hundredths of a percent, so 500 reads as 5 in the last slot. The price of 20
    // fills the second slot, and the other two come out empty here, giving "|20||5".
    buff.set_value(500);
    module_props::PBPropsInfo* price = buff.mutable_next_consume()->add_props_list();
    price->set_props_type(3);
    price->set_props_num(20);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("Buff", buff);
    b->setValue("Type", 1);
    auto* confirm = open<features::guildmatch::GuildMatchConfirmPopup>(
        features::guildmatch::match_paths::kConfirmPopup.c_str(), b);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->_content->text(), "|20||5");
    confirm->onClickOk();
    frames(2);
    auto asked = sentOf<gm::PBMsgGuildMatchInspireReq>(kInspireReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->inspire_type(), 1);
    EXPECT_EQ(asked[0]->guild_match_index(), 4);
    EXPECT_TRUE(room->inspirePending());
    // A second inspiration before the result is refused; the result opens the guard again.
    EXPECT_FALSE(room->requestInspire(2));
    EXPECT_EQ(sent(kInspireReq), 1);
    auto result = std::make_shared<gm::PBMsgGuildMatchInspireRes>();
    core::BundlePtr rb = core::Bundle::create();
    rb->setValue("Res", std::shared_ptr<const gm::PBMsgGuildMatchInspireRes>(result));
    // The result travels as a broadcast that the open room listens to. It carries no buff list at
    // all, so the guard is lifted by the arrival of a result and not by its content.
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_INSPIRE, rb);
    EXPECT_FALSE(room->inspirePending());
    EXPECT_TRUE(room->requestInspire(2));
    EXPECT_EQ(sent(kInspireReq), 2);
}

// A risen inspiration opens the value banner, the attribute display's own popup, with the
// bonus of the buff the room remembered; an unchanged one opens nothing.
TEST_F(MatchRoomTest, ARisenInspirationShowsTheValueBanner) {
    // The banner belongs to the growth feature, and the fixture registers the guild match
    // components only, so its displays are registered here before a reply can open it.
    features::growth::registerAttrChangeDisplays();
    features::guildmatch::GuildMatchPopup* room = openLocal(localRoom());
    ASSERT_NE(room, nullptr);
    // Only role_buff_value varies between replies, while value stays 1250. The rise is thus judged
    // by the first, and the number on the banner comes from the second: 1250 in hundredths is 12
    // whole percent, hence "bao_12".
    auto buffOf = [](int roleValue) {
        gm::PBGuildMatchBuff buff;
        buff.set_inspire_type(1);
        buff.set_value(1250);
        buff.set_role_buff_value(roleValue);
        buff.mutable_next_consume()->add_props_list()->set_props_num(20);
        return buff;
    };
    google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff> seen;
    *seen.Add() = buffOf(1);
    // This is the baseline the replies are compared with: role value 1, so a reply of 1 is no rise
    // and a reply of 2 is one.
    room->SetBuffInfo(seen);
    auto reply = [&](int roleValue) {
        auto result = std::make_shared<gm::PBMsgGuildMatchInspireRes>();
        *result->mutable_buff_list()->add_buff_list() = buffOf(roleValue);
        core::BundlePtr rb = core::Bundle::create();
        rb->setValue("Res", std::shared_ptr<const gm::PBMsgGuildMatchInspireRes>(result));
        core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_INSPIRE, rb);
        frames(2);
        // The cast of a null panel is null as well, so a null result means that no banner is open
        // at this path.
        return dynamic_cast<features::growth::ValueUpEffectPopup*>(
            manager().CheckPanelBase(features::guildmatch::match_paths::kValueUpPopup));
    };
    // The unchanged reply has to come first, because a banner already opened by the rise would
    // still be found at the path.
    EXPECT_EQ(reply(1), nullptr) << "nothing rose";
    features::growth::ValueUpEffectPopup* banner = reply(2);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->values(), (std::vector<std::string>{"gongji", "jiantou_huang", "bao_12", "txt_%"}));
}

TEST_F(MatchRoomTest, CrossServerRoomSidesAndTimer) {
    GuildGlobalMatchManager& m = GuildGlobalMatchManager::Instance();
    m.MatchStatus = GuildGlobalMatchManager::E_STAT_FIGHT_SCORE;
    m.MatchType = GuildGlobalMatchManager::E_MATCH_TYPE_SCORE;
    // Round 1 is taken as seen when the room opens, so that setting 2 further down counts as a new
    // round.
    m.RoundIndex = 1;
    auto res = std::make_shared<ggm::PBS2CMsgMatchGroupInfoRes>();
    res->mutable_stat()->set_guild_match_index(2);
    res->mutable_stat()->set_match_type(GuildGlobalMatchManager::E_MATCH_TYPE_SCORE);
    // The player's guild 8 is the source guild, which makes the own side index 0 here, unlike in
    // the local rooms.
    res->mutable_stat()->mutable_src_guild_info()->set_guild_id(8);
    res->mutable_stat()->mutable_des_guild_info()->set_guild_id(9);
    auto* room = open<features::guildmatch::GuildGlobalMatchPopup>(
        features::guildmatch::match_paths::kGlobalMatchPopup.c_str(), bundleOf(res, true));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getMyGuildIndex(*res), 0);
    EXPECT_EQ(m.CurrentRoomId, 2);
    EXPECT_EQ(m.CurrentRoomMatchType, GuildGlobalMatchManager::E_MATCH_TYPE_SCORE);
    // Without the stage timer the cards are drawn and the buttons stay hidden.
    EXPECT_TRUE(room->_playerGuild1->gameObject()->activeSelf());
    EXPECT_EQ(room->shownButtons(), (MatchRoomButtons{false, false, false}));
    EXPECT_FALSE(room->isFinish(*res));
    // A room of another match type than the tournament's is decided.
    room->mMatchType = GuildGlobalMatchManager::E_MATCH_TYPE_84;
    EXPECT_TRUE(room->isFinish(*res));

    // The room looks the timer up by this key, and its presence is what lets the buttons appear.
    // It lives in a global registry and is therefore unregistered below, since the first half of
    // this test relies on its absence.
    core::QMTime::Register(GuildGlobalMatchManager::kStageTimer, 60'000, nullptr, nullptr);
    m.RoundIndex = 2;
    room->refreshPanel(bundleOf(res, true));
    // A new round asks for the room's newest report.
    EXPECT_EQ(sent(kNewestReportReq), 1);
    EXPECT_TRUE(room->mNeedRefresh);
    // The first refresh only asked for the report and held the content back. Round 2 now counts as
    // seen, so the same response passes the gate and the fight group appears.
    room->refreshPanel(bundleOf(res, true));
    EXPECT_EQ(room->shownButtons(), (MatchRoomButtons{false, true, false}));
    core::QMTime::Unregister(GuildGlobalMatchManager::kStageTimer);

    const MatchRoomButtons decided = MatchRoomRules::globalButtons(0, 8, true);
    EXPECT_EQ(decided, (MatchRoomButtons{false, false, true}));
    EXPECT_EQ(MatchRoomRules::globalButtons(0, 4, false), (MatchRoomButtons{true, false, false}));
    EXPECT_EQ(MatchRoomRules::globalButtons(-1, 9, false), (MatchRoomButtons{false, false, true}));
    // With no next round, stage 8 is over while stage 5 is not, so a missing time alone does not
    // bring the end text.
    EXPECT_TRUE(MatchRoomRules::globalEndText(8, false, 0));
    EXPECT_FALSE(MatchRoomRules::globalEndText(5, false, 0));
}

}  // namespace

// The cross-server single arena's manager against replies pushed by the test server: the
// sign-up routing, the stage stats and timer on a driven clock, the knockout screens, the score
// fights, the top-8 start times, group views and the rank type.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/qm_time.h"
#include "features/battle/fight_data.h"
#include "core/msg_manager.h"
#include "features/pvp/gsa/gsa_brackets.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "features/pvp/gsa/gsa_result_hero.h"
#include "features/pvp/gsa/gsa_screens.h"
#include "engine/input.h"
#include "gui/markup_escape.h"
#include "gui/widget.h"
#include "gui/ui_camera.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_controls.h"
#include "features/items/register_items.h"
#include "ui/widgets/card_base.h"
#include "net_fixture.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/pb_gsa.pb.h"

namespace pvptest {
namespace {

namespace pg = pb_gsa;
using features::pvp::GSAManager;

// Appends without looking for an entry of the same stage, so a test can add a stage twice on
// purpose, as TheFirstStatOfAStageCounts does. The time is in whole seconds and is narrowed to 32
// bits for the message field.
void addStat(pg::PBCGSAStat& stat, pg::EGSAStage stage, pg::EGSAStatus status,
             pg::EGSAFightType type, std::int64_t timeParam) {
    pg::PBCStageStat* s = stat.add_stage_stat();
    s->set_stage(stage);
    s->set_cur_status(status);
    s->set_cur_fight_type(type);
    s->set_time_param(static_cast<std::int32_t>(timeParam));
}

// Builds a sign-up reply whose route depends on two counts: rivals in the role info, then entries
// in the stage data. Opponents get the ids 9000, 9001 and so on, which later tests use to look
// them up. The middle stage is in the score phase until endsAt, in seconds.
pg::PBMsgS2CSignUpInfoRes signUp(int opponents, int stages, std::int64_t endsAt) {
    pg::PBMsgS2CSignUpInfoRes res;
    res.set_role_stage(pg::E_STAGE_MIDDLE);
    addStat(*res.mutable_gsa_stat(), pg::E_STAGE_MIDDLE, pg::E_STAT_FIGHT_NOW, pg::E_FIGHT_TYPE_SCORE,
            endsAt);
    // Stage values start at 1, so three stages give 1, 2 and 3 and the none stage is not among
    // them.
    for (int i = 0; i < stages; ++i) res.add_stage_data()->set_stage(static_cast<pg::EGSAStage>(i + 1));
    // The role info is filled even with no opponents, so a reply can carry 4 fights left and still
    // have an empty rival list. The score of 100 is the base for later differences: a new total of
    // 130 means a change of +30.
    pg::PBRoleInfo* info = res.mutable_role_info();
    info->set_left_fight_times(4);
    info->set_own_score(100);
    info->set_win_times(2);
    for (int i = 0; i < opponents; ++i) {
        pg::PBOppoData* oppo = info->add_oppo_data();
        oppo->mutable_player_info()->set_role_id(9000 + i);
        // Touching the mutable accessor marks the hero message as present while leaving it empty.
        oppo->mutable_player_hero();
    }
    return res;
}

// The defender's seed equals the group index here, so tests about sorting must overwrite the rank
// to tell the two orders apart. No winner is set, which leaves win_role at 0, the value these
// tests use for an undecided match.
pg::PBMatchGroupInfo group(int index, int defender, int attacker) {
    pg::PBMatchGroupInfo g;
    g.set_group_index(index);
    g.set_defense_rank(index);
    g.mutable_defense_role()->set_role_id(defender);
    g.mutable_attack_role()->set_role_id(attacker);
    return g;
}

// Builds a knockout reply with one stat for the middle stage. Group 2 gets a defender id outside
// the 100 + i run, and ViewingAGroupByPhase relies on that group being treated as the player's
// own. The attackers are 201, 202 and so on.
pg::PBMsgS2CMatchGroupRes matchGroups(pg::EGSAFightType type, pg::EGSAStatus status,
                                      std::int64_t endsAt, int groups) {
    pg::PBMsgS2CMatchGroupRes res;
    res.set_fight_type(type);
    res.set_stage(pg::E_STAGE_MIDDLE);
    addStat(*res.mutable_gsa_stat(), pg::E_STAGE_MIDDLE, status, type, endsAt);
    for (int i = 1; i <= groups; ++i)
        *res.add_group_list() = group(i, i == 2 ? 777001 : 100 + i, 200 + i);
    // Three start times, one for each round from the last eight to the final, 100 seconds apart
    // and later than the end of the current status.
    for (std::int64_t t : {endsAt + 100, endsAt + 200, endsAt + 300})
        res.add_fight_time(static_cast<std::int32_t>(t));
    return res;
}

// Checks the manager apart from the real screens: the arena panels and popups are stubs, so a test
// sees a route through scene() or popupOpen(), and a refresh through the counts in posted.
class GsaManagerTest : public NetPvpTest {
protected:
    void SetUp() override {
        start();
        for (const char* path :
             {features::pvp::kGsaSignUpPanel, features::pvp::kGsaScorePanel,
              features::pvp::kGsaTop32Panel, features::pvp::kGsaTop8Panel,
              features::pvp::kGsaFightPopup, features::pvp::kGsaResultPopup,
              features::pvp::kGsaHeroListPopup, "panels/PvpPanel", "panels/MainMenuPanel"})
            stubScreen(path);
        // The main menu is a neutral start: it is no arena screen, so a reply that opens one shows
        // up as a change of scene().
        changeTo("panels/MainMenuPanel");
        // The tests read posted and lastBundle for these ids, so a test that counts a further
        // message needs its id added here.
        watch({core::MsgID::GSA_REFRESH_SIGN_UP, core::MsgID::GSA_SCORE_SELF_INFO_REFRESH,
               core::MsgID::GSA_MATCH_GROUP_REFRESH, core::MsgID::GSA_SCORE_REFRESH_ALL,
               core::MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST, core::MsgID::FIGHT_START});
    }
    // Leaves exactly one sign-up request on record, so tests that call this count from 1, and a
    // repeat by the timer reads as 2. A failed ASSERT here ends this helper but not the test that
    // called it.
    void enter() {
        features::pvp::GSAUICommon::EnterGsa();
        ASSERT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_INFO_REQ), 1);
    }
    // Asks for the instance on each call instead of keeping a reference, because some tests run
    // Clear() or OnGSAReturn() halfway and must then read the current manager.
    GSAManager& gsa() { return GSAManager::Instance(); }
    // One minute after the fixture's start second: 59 seconds of driven clock leave the timer
    // pending, and one more second makes it due.
    const std::int64_t inAMinute = kNowSeconds + 60;
};

// Opponents decide before stages: 3 and 3 opens the score screen, 0 and 3 the sign-up screen, and
// 0 and 0 is logged as an error and leaves the scene alone. The faulty case must stay last, since
// the checks after the loop read what it left behind.
TEST_F(GsaManagerTest, TheSignUpReplyRoutesByOpponentsThenStages) {
    struct Case {
        int opponents, stages;
        const char* screen;
        bool timer;
    };
    for (const Case& c : {Case{3, 3, features::pvp::kGsaScorePanel, true},
                          Case{0, 3, features::pvp::kGsaSignUpPanel, false},
                          Case{0, 0, "panels/MainMenuPanel", false}}) {
        SCOPED_TRACE(c.screen);
        // Each case starts from the menu with a fresh manager. Without the Clear() the timer armed
        // by the first case could still be there when the second expects none.
        changeTo("panels/MainMenuPanel");
        GSAManager::Clear();
        features::pvp::GSAUICommon::EnterGsa();
        push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(c.opponents, c.stages, inAMinute));
        EXPECT_EQ(scene(), c.screen);
        // The three replies carry the same end time, yet a timer is expected on the score route
        // alone.
        EXPECT_EQ(core::QMTime::GetTimeMeter(GSAManager::clockKey) != nullptr, c.timer);
        // The stage and the stats are taken whatever the route.
        EXPECT_EQ(gsa().SelfStage, pg::E_STAGE_MIDDLE);
        EXPECT_EQ(gsa().Stage, pg::E_STAGE_MIDDLE);
        EXPECT_EQ(gsa().FightType(), pg::E_FIGHT_TYPE_SCORE);
    }
    EXPECT_TRUE(log.contains("GSA : PBMsgS2CSignUpInfoRes param error."));
    // The reply did carry 4 fights left, so a 0 here shows that the count is not taken from a
    // reply without opponents.
    EXPECT_EQ(gsa().FightTimes, 0);  // the last reply had no opponents
}

// While the score screen is open, a new reply updates it in place through a message. Once the
// player is elsewhere, a reply may change the stored data but must not pull the player back into
// the arena.
TEST_F(GsaManagerTest, AReplyOnTheOpenScreenRefreshesItAndALateOneOnlyUpdatesTheCache) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    ASSERT_EQ(scene(), features::pvp::kGsaScorePanel);
    EXPECT_EQ(gsa().FightTimes, 4);
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(2, 3, inAMinute));
    // The count covers both replies so far: together, opening the screen and refreshing it posted
    // this message once.
    EXPECT_EQ(posted[core::MsgID::GSA_SCORE_REFRESH_ALL], 1);

    // The player left; a late reply changes no screen.
    changeTo("panels/MainMenuPanel");
    // With no opponents and three stages this reply would open the sign-up screen if it were still
    // routed, so an unchanged scene proves the route was skipped. The empty opponent list below
    // proves the cache was replaced, since the reply before it held two.
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(0, 3, inAMinute));
    EXPECT_EQ(scene(), "panels/MainMenuPanel");
    ASSERT_NE(gsa().signUpInfo(), nullptr);
    EXPECT_EQ(gsa().signUpInfo()->role_info().oppo_data_size(), 0);
}

// Two entries for the lower stage differ in status, phase and time, so each getter shows which one
// was kept. The getters read the entry for the current Stage, which is why the test sets Stage by
// hand after loading the stats.
TEST_F(GsaManagerTest, TheFirstStatOfAStageCounts) {
    pg::PBCGSAStat stat;
    addStat(stat, pg::E_STAGE_LOWER, pg::E_STAT_PREPARE_NOW, pg::E_FIGHT_TYPE_8_TO_4, 10);
    addStat(stat, pg::E_STAGE_LOWER, pg::E_STAT_FIGHT_NOW, pg::E_FIGHT_TYPE_2_TO_1, 20);
    gsa().SetStatDict(&stat);
    gsa().Stage = pg::E_STAGE_LOWER;
    EXPECT_EQ(gsa().Status(), pg::E_STAT_PREPARE_NOW);
    EXPECT_EQ(gsa().TargetTime(), 10);
    EXPECT_TRUE(log.contains("GSA : PBCStageStat has the same stage."));
    // A stage without stats reads as ended, with no phase and no time.
    gsa().Stage = pg::E_STAGE_UPPER;
    // These fallbacks let callers ask about a stage the server sent nothing for. The time of -1
    // cannot be mistaken for a real end time in seconds.
    EXPECT_EQ(gsa().Status(), pg::E_STAT_END);
    EXPECT_EQ(gsa().FightType(), pg::E_FIGHT_TYPE_NONE);
    EXPECT_EQ(gsa().TargetTime(), -1);
}

// The reply gives the end of the status in seconds while the timer keeps milliseconds, hence the
// factor of 1000. The clock is moved first and frames are run afterwards, because the timer is
// noticed during a frame.
TEST_F(GsaManagerTest, TheStageTimerFiresAtTheEndOfTheStatusOnServerTime) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter(GSAManager::clockKey);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->targetTime, inAMinute * 1000);

    // At 59 of 60 seconds nothing may have been sent, so the count is still the one request made
    // by enter().
    clock.advanceMs(59'000);
    frames(2);
    EXPECT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_INFO_REQ), 1);
    clock.advanceMs(1'000);
    frames(2);
    // The score phase asks for the sign-up info again, and an open match popup is told.
    EXPECT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_INFO_REQ), 2);
    EXPECT_EQ(posted[core::MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST], 1);
}

TEST_F(GsaManagerTest, ATimeAlreadyPastArmsNothing) {
    enter();
    // The boundary case: an end time equal to the current second already counts as past. Arming a
    // timer for it could fire at once and ask the server again straight away.
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, kNowSeconds));
    EXPECT_EQ(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    EXPECT_TRUE(log.contains("Refresh TargetTime = " + std::to_string(kNowSeconds)));
}

// Covers two ways for the timer to end. In the first the player has jumped elsewhere, and the
// timer must go without a request or a change of scene when it comes due. In the second an arena
// screen reports its own closing.
TEST_F(GsaManagerTest, TheTimerGoesWithTheLastArenaScreen) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    ASSERT_NE(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    // Leaving by a jump rather than the back button: the scene is elsewhere when it fires.
    changeTo("panels/MainMenuPanel");
    clock.advanceMs(61'000);
    frames(3);
    EXPECT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_INFO_REQ), 1);
    EXPECT_EQ(scene(), "panels/MainMenuPanel");
    EXPECT_EQ(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);

    // A screen that closes as the last one takes the timer with it; another arena screen
    // still open keeps it.
    changeTo(features::pvp::kGsaScorePanel);
    // The clock already stands 61 seconds past the start, so inAMinute would lie in the past here
    // and arm nothing. The end is therefore set 600 seconds after the start.
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, kNowSeconds + 600));
    ASSERT_NE(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    // The hero list is a popup, not a scene, but it counts as an open arena screen and so keeps
    // the timer alive.
    ui::PanelManager::Instance().ShowPopup(features::pvp::kGsaHeroListPopup);
    frames(2);
    gsa().ScreenClosed(features::pvp::kGsaScorePanel);
    EXPECT_NE(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    ui::PanelManager::Instance().ClosePopup(features::pvp::kGsaHeroListPopup);
    frames(2);
    // The scene is still the score panel at this point, so the screen named in the call must not
    // itself count as open, or the timer would stay.
    gsa().ScreenClosed(features::pvp::kGsaScorePanel);
    EXPECT_EQ(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
}

TEST_F(GsaManagerTest, ReturningDropsTheManagerAndItsTimer) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    features::pvp::GSAUICommon::OnGSAReturn();
    // The return to the PvP panel may take several frames. The result of the wait is left unused
    // on purpose, as the next check fails with the actual scene name if the panel did not come.
    frameUntil([&] { return scene() == "panels/PvpPanel"; });
    EXPECT_EQ(scene(), "panels/PvpPanel");
    EXPECT_EQ(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    // Asking for the manager after the return gives one without a stored reply or a stage, so
    // nothing from the last visit is carried into the next.
    EXPECT_EQ(gsa().signUpInfo(), nullptr);
    EXPECT_EQ(gsa().Stage, pg::E_STAGE_NONE);
}

// No request comes first here: a pushed group reply is enough to open the right knockout screen.
// The rounds of 32 and 16 share one screen, and the round of 8 replaces it with the bracket.
TEST_F(GsaManagerTest, KnockoutRepliesOpenTop32ThenGiveWayToTop8) {
    push(pg::ID_S2C_MATCH_GROUP_RES, matchGroups(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_PREPARE_NOW,
                                                 inAMinute, 16));
    EXPECT_EQ(scene(), features::pvp::kGsaTop32Panel);
    EXPECT_NE(core::QMTime::GetTimeMeter(GSAManager::clockKey), nullptr);
    push(pg::ID_S2C_MATCH_GROUP_RES, matchGroups(pg::E_FIGHT_TYPE_16_TO_8, pg::E_STAT_PREPARE_NOW,
                                                 inAMinute, 8));
    EXPECT_EQ(scene(), features::pvp::kGsaTop32Panel);
    EXPECT_EQ(posted[core::MsgID::GSA_MATCH_GROUP_REFRESH], 2);
    // The new list replaces the old one: 16 groups followed by 8 leave 8, not 24.
    EXPECT_EQ(gsa().GroupList.size(), 8u);
    push(pg::ID_S2C_MATCH_GROUP_RES, matchGroups(pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_PREPARE_NOW,
                                                 inAMinute, 4));
    EXPECT_EQ(scene(), features::pvp::kGsaTop8Panel);
    // The server's order is kept for the bracket.
    ASSERT_EQ(gsa().GroupList.size(), 4u);
    EXPECT_EQ(gsa().GroupList[0].group_index(), 1);

    // The timer in a knockout phase asks for the groups again.
    clock.advanceMs(60'000);
    frames(3);
    EXPECT_EQ(requestsOf(pg::ID_C2S_MATCH_GROUP_REQ), 1);
}

// A group request needs a stage whose current phase is a knockout. The middle stage is in the
// score phase, and the none stage has no stat in this reply and so no phase; both calls must send
// nothing.
TEST_F(GsaManagerTest, NoMatchGroupRequestOutsideAKnockoutPhase) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    gsa().MatchGroupReq(pg::E_STAGE_MIDDLE);
    gsa().MatchGroupReq(pg::E_STAGE_NONE);
    EXPECT_EQ(requestsOf(pg::ID_C2S_MATCH_GROUP_REQ), 0);
    EXPECT_TRUE(log.contains("GSA : MatchGroup req fight type error."));
}

// The server sends the new total, while the stored reply is changed to hold the difference: 130
// against 100 gives +30, then 120 against 130 gives -10. The difference must be taken before
// OwnScore is overwritten, or it would come out as 0. The result popup later shows this change.
TEST_F(GsaManagerTest, ScoreFightsKeepTheChangeAndRefreshByOutcome) {
    enter();
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUp(3, 3, inAMinute));
    pg::PBMsgS2CFightOppoRes won;
    // Setting a field makes the report present. The reply at the end of this test lacks one and is
    // refused for that reason.
    won.mutable_fight_report()->set_fight_result(1);
    won.set_fight_result(module_define::E_FIGHT_WIN);
    won.set_oppo_role_id(9001);
    won.set_own_score(130);
    won.set_left_fight_times(3);
    won.set_win_times(3);
    push(pg::ID_S2C_FIGHT_OPPO_RES, won);
    EXPECT_EQ(gsa().OwnScore, 130);
    EXPECT_EQ(gsa().FightTimes, 3);
    EXPECT_EQ(gsa().FightOppoRes()->own_score(), 30);
    // The win is recorded on the cached opponent with the id from the reply, and the neighbour
    // must stay unbeaten.
    EXPECT_TRUE(gsa().GetOppoData(9001)->is_won());
    EXPECT_FALSE(gsa().GetOppoData(9000)->is_won());
    ASSERT_EQ(posted[core::MsgID::FIGHT_START], 1);
    EXPECT_EQ(lastBundle[core::MsgID::FIGHT_START]->getValue<int>("fightType"),
              features::battle::FightData::GSAFight);
    // The refresh after a win comes a second later.
    EXPECT_EQ(posted[core::MsgID::GSA_SCORE_REFRESH_ALL], 0);
    // 35 steps of 1/30 second make about 1.17 seconds, which passes the one-second delay with a
    // few steps to spare.
    for (int i = 0; i < 35; ++i) world.step(1.0 / 30);
    EXPECT_EQ(posted[core::MsgID::GSA_SCORE_REFRESH_ALL], 1);

    // The copy keeps the report and the opponent, so just the outcome and the total differ from
    // the win. A loss needs no wait: its message is expected right after the push.
    pg::PBMsgS2CFightOppoRes lost = won;
    lost.set_fight_result(module_define::E_FIGHT_LOSE);
    lost.set_own_score(120);
    push(pg::ID_S2C_FIGHT_OPPO_RES, lost);
    EXPECT_EQ(gsa().FightOppoRes()->own_score(), -10);
    EXPECT_EQ(posted[core::MsgID::GSA_SCORE_SELF_INFO_REFRESH], 1);
    EXPECT_EQ(posted[core::MsgID::FIGHT_START], 2);

    // The replay's end shows the result popup with the stored reply.
    gsa().GSAFightEnd();
    frames(2);
    EXPECT_TRUE(popupOpen(features::pvp::kGsaResultPopup));

    // A reply without a report is refused whole.
    pg::PBMsgS2CFightOppoRes broken;
    // The total of 999 must not reach the manager, which keeps the 120 from the loss. A partly
    // applied reply would also spoil the next difference.
    broken.set_own_score(999);
    push(pg::ID_S2C_FIGHT_OPPO_RES, broken);
    EXPECT_EQ(gsa().OwnScore, 120);
    EXPECT_TRUE(log.contains("GSA : PBMsgS2CFightOppoRes error."));
}

// The result is either a start time in seconds or a code. -99 means the stage has not reached the
// last eight, -98 that there are not exactly three start times, 0 that the asked round is over,
// and -1 that it is being fought or has just ended. A caller must test for these before showing a
// time.
TEST_F(GsaManagerTest, Top8StartTimeCodes) {
    struct Case {
        pg::EGSAFightType current;
        pg::EGSAStatus status;
        int times;
        pg::EGSAFightType asked;
        std::int64_t expected;
    };
    // With three times the rounds map to t0, t0 + 100 and t0 + 200. Asking for the semi-final
    // while it is in preparation gives t0 + 100, and asking for the final from the quarter-final
    // gives t0 + 200.
    const std::int64_t t0 = kNowSeconds + 100;
    for (const Case& c : {
             Case{pg::E_FIGHT_TYPE_16_TO_8, pg::E_STAT_PREPARE_NOW, 3, pg::E_FIGHT_TYPE_8_TO_4, -99},
             Case{pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_PREPARE_NOW, 2, pg::E_FIGHT_TYPE_8_TO_4, -98},
             Case{pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_PREPARE_NOW, 3, pg::E_FIGHT_TYPE_8_TO_4, 0},
             Case{pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_FIGHT_NOW, 3, pg::E_FIGHT_TYPE_4_TO_2, -1},
             Case{pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_FIGHT_END, 3, pg::E_FIGHT_TYPE_4_TO_2, -1},
             Case{pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_PREPARE_NOW, 3, pg::E_FIGHT_TYPE_4_TO_2, t0 + 100},
             Case{pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_PREPARE_NOW, 3, pg::E_FIGHT_TYPE_8_TO_4, t0},
             Case{pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_START, 3, pg::E_FIGHT_TYPE_2_TO_1, t0 + 200},
         }) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.asked));
        pg::PBMsgS2CMatchGroupRes res = matchGroups(c.current, c.status, kNowSeconds, 4);
        // The helper adds three times of its own, so they are cleared before the case's number is
        // put in; otherwise the case with 2 would hold 5.
        res.clear_fight_time();
        for (int i = 0; i < c.times; ++i) res.add_fight_time(static_cast<std::int32_t>(t0 + 100 * i));
        // Stores the reply directly and not through a push, so the loop tests the calculation
        // without opening a knockout screen.
        gsa().SetMatchGroup(std::make_shared<const pg::PBMsgS2CMatchGroupRes>(res));
        EXPECT_EQ(gsa().GetTop8StartTime(c.asked), c.expected);
    }
}

// The return value says whether the group was found, not whether something was sent: -1 for index
// 7 in a list of two, and 1 even when the player just gets a toast. The request counts therefore
// carry the real checks.
TEST_F(GsaManagerTest, ViewingAGroupByPhase) {
    push(pg::ID_S2C_MATCH_GROUP_RES, matchGroups(pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_PREPARE_NOW,
                                                 inAMinute, 2));
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_4_TO_2, 7), -1);
    // Past phases: only from 8 to 4 on a report.
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_16_TO_8, 1), 1);
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_REPORT_REQ), 0);
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_8_TO_4, 1), 1);
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_REPORT_REQ), 1);
    // The current phase in preparation: the own group's info, another group only a toast.
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_4_TO_2, 1), 1);
    // Group 1 is between 101 and 201, neither of them the player, so no request goes out while the
    // match is still in preparation.
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_INFO_REQ), 0);
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_4_TO_2, 2), 1);
    auto info = lastRequest<pg::PBMsgC2SGroupInfoReq>(pg::ID_C2S_GROUP_INFO_REQ);
    ASSERT_NE(info, nullptr);
    // The request repeats the group and phase from the call, while the stage comes from the stored
    // reply.
    EXPECT_EQ(info->group_index(), 2);
    EXPECT_EQ(info->gsa_fight_type(), pg::E_FIGHT_TYPE_4_TO_2);
    EXPECT_EQ(info->stage(), pg::E_STAGE_MIDDLE);
    // A later phase: a toast, nothing sent.
    EXPECT_EQ(gsa().ViewMatchGroup(pg::E_FIGHT_TYPE_2_TO_1, 1), 1);
    // Both counts stand where they were before, which shows that a round still to come sends
    // neither kind of request.
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_REPORT_REQ), 1);
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_INFO_REQ), 1);

    // The group info opens the match popup; the report reply starts the replay.
    pg::PBMsgS2CGroupInfoRes groupInfo;
    *groupInfo.mutable_group_info() = gsa().GroupList[1];
    push(pg::ID_S2C_GROUP_INFO_RES, groupInfo);
    EXPECT_TRUE(popupOpen(features::pvp::kGsaFightPopup));
    pg::PBMsgS2CReportRes report;
    report.set_group_index(2);
    // This makes the report present but leaves its command out. Such a report is logged and starts
    // no replay, so the single fight start counted at the end belongs to the second push, which
    // has the command.
    report.mutable_fight_report();
    push(pg::ID_S2C_GROUP_REPORT_RES, report);
    EXPECT_TRUE(log.contains("GSA : PBFightEndReport.fight_report is null."));
    report.mutable_fight_report()->mutable_command();
    push(pg::ID_S2C_GROUP_REPORT_RES, report);
    EXPECT_EQ(gsa().lastFightIndex(), 2);
    EXPECT_EQ(posted[core::MsgID::FIGHT_START], 1);
}

// The player's side is found by comparing the own role id with both places, and the confirm flag
// is then read from that side. A missing group or one between two others gives the neutral status,
// so callers need no null check of their own before asking for it.
TEST_F(GsaManagerTest, ThePlayersPlaceInAGroup) {
    const pg::PBMatchGroupInfo asAttacker = group(1, 5, kRoleId);
    pg::PBMatchGroupInfo asDefender = group(1, kRoleId, 5);
    asDefender.set_is_defense_confirm_square(true);
    const pg::PBMatchGroupInfo other = group(1, 5, 6);
    EXPECT_EQ(features::pvp::GSAExtension::self_status(&asAttacker), GSAManager::GROUP_ATTCKER);
    EXPECT_EQ(features::pvp::GSAExtension::self_status(&asDefender), GSAManager::GROUP_DEFENDER);
    EXPECT_EQ(features::pvp::GSAExtension::self_status(&other), GSAManager::GROUP_OTHERS);
    EXPECT_EQ(features::pvp::GSAExtension::self_status(nullptr), GSAManager::GROUP_OTHERS);
    // The attacker's flag is unset and reads as not confirmed. For a group without the player the
    // answer is true although neither flag is set, so there is nothing left to confirm there.
    EXPECT_FALSE(features::pvp::GSAExtension::is_confirm_square(&asAttacker));
    EXPECT_TRUE(features::pvp::GSAExtension::is_confirm_square(&asDefender));
    EXPECT_TRUE(features::pvp::GSAExtension::is_confirm_square(&other));
}

// The phase chooses between the score list and the final list, and the stage chooses the variant.
// With no stage selected the player's own one is used: score phase and own middle stage give the
// middle score list. A selected stage wins over the own one, as the lower final list shows.
TEST_F(GsaManagerTest, TheRankButtonAsksByPhaseAndStage) {
    pg::PBCGSAStat stat;
    addStat(stat, pg::E_STAGE_NONE, pg::E_STAT_FIGHT_NOW, pg::E_FIGHT_TYPE_SCORE, 0);
    addStat(stat, pg::E_STAGE_LOWER, pg::E_STAT_FIGHT_NOW, pg::E_FIGHT_TYPE_2_TO_1, 0);
    gsa().SetStatDict(&stat);
    gsa().Stage = pg::E_STAGE_NONE;
    gsa().SelfStage = pg::E_STAGE_MIDDLE;
    EXPECT_EQ(gsa().rankTypeFor(), module_rank::E_RANK_LIST_TYPE_GSA_SCORE_MIDDLE);
    gsa().Stage = pg::E_STAGE_LOWER;
    EXPECT_EQ(gsa().rankTypeFor(), module_rank::E_RANK_LIST_TYPE_GSA_FINAL_LOWER);
    gsa().EnterGSARank();
    EXPECT_EQ(requestsOf(1281), 1);
}

// The two sprite getters read different manager fields, so the test gives the own and the viewed
// stage different values to catch a mix-up. The frame name depends on its argument instead. A
// stage without a sprite gives an empty name and a log line.
TEST_F(GsaManagerTest, StageSpritesAndTitles) {
    gsa().SelfStage = pg::E_STAGE_UPPER;
    gsa().Stage = pg::E_STAGE_LOWER;
    EXPECT_EQ(features::pvp::GSAUICommon::GetSelfStageSpriteName(), "icon_shen");
    EXPECT_EQ(features::pvp::GSAUICommon::GetStageSpriteName(), "icon_di");
    EXPECT_EQ(features::pvp::GSAUICommon::GetStageFrameName(pg::E_STAGE_MIDDLE), "frame_tianji");
    gsa().Stage = pg::E_STAGE_END;
    EXPECT_EQ(features::pvp::GSAUICommon::GetStageSpriteName(), "");
    EXPECT_TRUE(log.contains("GSA : Invalid stage."));
}

TEST_F(GsaManagerTest, TheEntryIsRefusedBelowTheOpenLevel) {
    // The check runs before anything is sent, so a player below the level causes no traffic at
    // all.
    app::PlayerData::Instance().level = 1;
    features::pvp::GSAUICommon::EnterGsa();
    EXPECT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_INFO_REQ), 0);
}

}  // namespace
}  // namespace pvptest

namespace pvptest {
namespace {

// The sign-up and score screens from their shipped templates.
class GsaScreensTest : public NetPvpTest {
protected:
    // Just the screens on either side of the arena are stubs here. The arena panels are left
    // alone, so paths, labels and taps in these tests depend on the real templates.
    void SetUp() override {
        start();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/PvpPanel");
        changeTo("panels/MainMenuPanel");
    }
    // Goes through the entry as a player would, answers with the given reply and waits for the
    // screen. The extra frames run after the scene name has changed and before a test reads the
    // widgets. A failed wait ends this helper alone, so callers still check the screen pointer.
    void arrive(const pg::PBMsgS2CSignUpInfoRes& res, const std::string& screen) {
        features::pvp::GSAUICommon::EnterGsa();
        push(pg::ID_S2C_SIGN_UP_INFO_RES, res);
        ASSERT_TRUE(frameUntil([&] { return scene() == screen; }));
        frames(3);
    }
    // Gives null when the open screen is of another type or is missing, so a wrong route fails at
    // the caller's ASSERT_NE and not in a later access.
    template <typename T>
    T* current() {
        return dynamic_cast<T*>(ui::PanelManager::Instance().CheckPanelBase(scene()));
    }
    const std::string kSignUp = std::string("UIRoot/ContentCanvas/GSASignUpPanel(Clone)/");
};

// Starts from a reply with no opponents, so it leads to the sign-up screen as long as there is a
// stage. The people per stage are 10, 20 and 30, which makes the total of 60 that the screen must
// show.
pg::PBMsgS2CSignUpInfoRes signUpStages(bool signedUp, int cost, int stages = 3) {
    pg::PBMsgS2CSignUpInfoRes res = signUp(0, 0, NetPvpTest::kNowSeconds + 600);
    res.set_is_sign_up(signedUp);
    res.set_sign_up_cost(cost);
    for (int i = 0; i < stages; ++i) {
        pg::PBStageData* s = res.add_stage_data();
        // The remainder keeps the value between 1 and 3 even if a test asks for more than three
        // stages.
        s->set_stage(static_cast<pg::EGSAStage>(i % 3 + 1));
        s->set_cur_role_num(10 * (i + 1));
        s->set_stage_status(i == 0 ? pg::E_STAGE_UI_STATUS_FIGHTING : pg::E_STAGE_UI_STATUS_WATING);
    }
    // The lower stage in the score phase; the upper one already in its knockout.
    addStat(*res.mutable_gsa_stat(), pg::E_STAGE_LOWER, pg::E_STAT_FIGHT_NOW, pg::E_FIGHT_TYPE_SCORE, 0);
    addStat(*res.mutable_gsa_stat(), pg::E_STAGE_UPPER, pg::E_STAT_PREPARE_NOW, pg::E_FIGHT_TYPE_32_TO_16, 0);
    return res;
}

// The middle stage gets its score phase from signUp(), the other two from signUpStages(). In the
// score phase the card follows the status sent with the stage, fighting or waiting. The third card
// was also sent as waiting, but its knockout phase makes it enterable.
TEST_F(GsaScreensTest, TheSignUpScreenShowsThreeStagesAndSignsUpOnce) {
    arrive(signUpStages(false, 0), features::pvp::kGsaSignUpPanel);
    auto* screen = current<features::pvp::GSASignUpPanel>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->stages().size(), 3u);
    // The state follows each card's phase: fighting, waiting, enter.
    EXPECT_EQ(screen->stages()[0]->statusSprite(), "txt_jidouzhong");
    EXPECT_EQ(screen->stages()[1]->statusSprite(), "txt_dengdaizhong");
    EXPECT_EQ(screen->stages()[2]->statusSprite(), "txt_jinru");
    EXPECT_TRUE(screen->stages()[2]->enterable());
    EXPECT_EQ(labelText(kSignUp + "Bottom/Members"), "Signed up: 60");
    ASSERT_TRUE(screen->signUpShown());
    // A cost of 0 needs no question; a second tap before the reply sends nothing.
    ASSERT_TRUE(runScript("tap " + kSignUp + "Bottom/BtnSignUp\ntap " + kSignUp + "Bottom/BtnSignUp\n"));
    EXPECT_EQ(requestsOf(pg::ID_C2S_SIGN_UP_REQ), 1);
    // The reply: signed up, the button goes and the next sign-up may go out again.
    push(pg::ID_S2C_SIGN_UP_INFO_RES, signUpStages(true, 0));
    EXPECT_FALSE(screen->signUpShown());
    // A card in a knockout asks for its groups.
    screen->stages()[2]->OnClickEnter();
    // The first card's stage is still in the score phase, so this click must send nothing; the one
    // request counted next comes from the third card.
    screen->stages()[0]->OnClickEnter();
    EXPECT_EQ(requestsOf(pg::ID_C2S_MATCH_GROUP_REQ), 1);
}

TEST_F(GsaScreensTest, AReplyWithoutThreeStagesLeavesTheCards) {
    // Two stages are enough to route to the sign-up screen but not to fill it. The screen builds
    // no cards at all instead of a partial set.
    arrive(signUpStages(false, 0, 2), features::pvp::kGsaSignUpPanel);
    auto* screen = current<features::pvp::GSASignUpPanel>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->stages().empty());
    EXPECT_TRUE(log.contains("Current stagets count or stage_data error."));
}

// Rows run from the weakest rival to the strongest, with equal power ordered by role id: 300
// first, then 9002 before 9003 at 500. The last row, 9001, has both the highest power and the
// beaten mark. The data arrives in another order, so an unsorted list would fail.
TEST_F(GsaScreensTest, TheScoreScreenSortsACopyAndHidesSurplusRows) {
    pg::PBMsgS2CSignUpInfoRes res = signUp(0, 3, NetPvpTest::kNowSeconds + 600);
    struct O { int role, power; bool won; };
    for (O o : {O{9003, 500, false}, O{9001, 700, true}, O{9002, 500, false}, O{9004, 300, false}}) {
        pg::PBOppoData* oppo = res.mutable_role_info()->add_oppo_data();
        oppo->mutable_player_info()->set_role_id(o.role);
        oppo->mutable_player_info()->set_power(o.power);
        // The name carries a colour tag so that the check on the label can tell whether a rival's
        // text is taken as markup.
        oppo->mutable_player_info()->set_role_name("[ff0000]x");
        oppo->set_is_won(o.won);
    }
    arrive(res, features::pvp::kGsaScorePanel);
    auto* screen = current<features::pvp::GSAScorePanel>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownRows(), 4);
    EXPECT_EQ(screen->rowRole(0), 9004);
    EXPECT_EQ(screen->rowRole(1), 9002);
    EXPECT_EQ(screen->rowRole(2), 9003);
    EXPECT_EQ(screen->rowRole(3), 9001);
    // The stored reply keeps the server's order.
    EXPECT_EQ(GSAManager::Instance().signUpInfo()->role_info().oppo_data(0).player_info().role_id(), 9003);
    EXPECT_EQ(labelText("UIRoot/ContentCanvas/GSAScorePanel(Clone)/List/Row0/Name").find("[ff0000]"),
              std::string::npos);

    // One fight per tap until the replay starts.
    screen->OnClickFight(9004);
    screen->OnClickFight(9004);
    EXPECT_EQ(requestsOf(pg::ID_C2S_FIGHT_OPPO_REQ), 1);

    // A shorter list hides the surplus rows.
    pg::PBMsgS2CSignUpInfoRes fewer = res;
    // Removes the first two entries in the server's order, 9003 and 9001, and leaves two rivals
    // for a screen that already has four rows.
    fewer.mutable_role_info()->mutable_oppo_data()->DeleteSubrange(0, 2);
    push(pg::ID_S2C_SIGN_UP_INFO_RES, fewer);
    EXPECT_EQ(screen->shownRows(), 2);
}

// The card and the name label are looked up once and read again after the second reply. This works
// because a row reuses its card; if a refill built a new one, the child count would change or the
// old pointer would no longer stand for what is shown.
TEST_F(GsaScreensTest, EachScoreRowShowsItsRivalsFaceCardAndNameInItsColour) {
    pg::PBMsgS2CSignUpInfoRes res = signUp(0, 3, NetPvpTest::kNowSeconds + 600);
    pg::PBOppoData* oppo = res.mutable_role_info()->add_oppo_data();
    oppo->mutable_player_info()->set_role_id(9001);
    oppo->mutable_player_info()->set_role_name("Rival");
    oppo->mutable_player_info()->set_main_hero_id(1002);  // colour 3
    arrive(res, features::pvp::kGsaScorePanel);
    const std::string row = "UIRoot/ContentCanvas/GSAScorePanel(Clone)/List/Row0/";
    engine::GameObject* icon = find(row + "Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->transform().childCount(), 1);
    const auto* card = icon->transform().child(0)->gameObject()->getComponent<ui::CardBase>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardColor(), 3);
    const auto* name = find(row + "Name")->getComponent<gui::UILabel>();
    EXPECT_EQ(name->color(), ui::GetCardColor::GetCardColorByIndex(3));

    // A refill keeps the row's one card and follows the new rival's colour.
    oppo->mutable_player_info()->set_main_hero_id(1001);  // colour 2
    push(pg::ID_S2C_SIGN_UP_INFO_RES, res);
    ASSERT_EQ(icon->transform().childCount(), 1);
    EXPECT_EQ(card->CardColor(), 2);
    EXPECT_EQ(name->color(), ui::GetCardColor::GetCardColorByIndex(2));
}

// std::sort needs a comparison that is false for equal items and consistent in both directions;
// breaking that is undefined behaviour. Two entries without player info therefore compare as
// equal, and one without it goes behind one that has it. With equal power the lower role id comes
// first.
TEST(GsaScoreSorter, IsAStrictWeakOrderWithMissingPlayersLast) {
    pg::PBOppoData missing, a, b;
    a.mutable_player_info()->set_role_id(1);
    b.mutable_player_info()->set_role_id(2);
    EXPECT_FALSE(features::pvp::GSAScorePanel::Sorter(missing, missing));
    EXPECT_TRUE(features::pvp::GSAScorePanel::Sorter(a, missing));
    EXPECT_FALSE(features::pvp::GSAScorePanel::Sorter(missing, a));
    EXPECT_TRUE(features::pvp::GSAScorePanel::Sorter(a, b));
    EXPECT_FALSE(features::pvp::GSAScorePanel::Sorter(a, a));
}

}  // namespace
}  // namespace pvptest

namespace pvptest {
namespace {

class GsaResultTest : public GsaScreensTest {
protected:
    void SetUp() override {
        // The base must run first, as it starts the test world. The component and card services
        // come next, before a popup is opened, because the result popup shows heroes and drops on
        // cards.
        GsaScreensTest::SetUp();
        features::items::registerItemsComponents();
        features::heroes::installHeroCardServices();
        features::items::installCombinedCardMaker();
    }
    // The side's card: full colour (1) or grey (0); -1 without a card.
    static float saturation(features::pvp::GSAResultPopup* popup, const char* side) {
        // Each step tolerates a missing object, and -1 keeps a card that was never made apart from
        // a grey one at 0. A comparison with 0 therefore cannot pass by accident.
        engine::Transform* t = popup->gameObject()->transform().find(side);
        auto* hero = t ? t->gameObject()->getComponent<features::pvp::GSAResultHero>() : nullptr;
        const ui::CardBase* card = hero ? hero->card() : nullptr;
        return card && card->frame ? card->frame->saturation() : -1.0f;
    }
    features::pvp::GSAResultPopup* show(core::BundlePtr bundle) {
        // The popup is looked up again by its path after a few frames, since opening it gives back
        // nothing used here. The result is null if it did not open or is of another type.
        ui::PanelManager::Instance().ShowPopup(features::pvp::kGsaResultPopup, std::move(bundle));
        frames(3);
        return dynamic_cast<features::pvp::GSAResultPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kGsaResultPopup));
    }
    const std::string kPopup = "UIRoot/PopupCanvas/GSAResultPopup(Clone)/Offset/";
};

// In a score fight the opponent stands on the defender's side and the player on the attacker's.
// The own_score in this reply is the change and not the total, which is the form the manager
// stores. A draw greys both cards, because neither side won.
TEST_F(GsaResultTest, ScoreFightsByOutcome) {
    arrive(signUp(3, 3, NetPvpTest::kNowSeconds + 600), features::pvp::kGsaScorePanel);
    struct Case {
        module_define::E_FIGHT_RESULT fight;
        int change;
        int title;
        const char* score;
    };
    for (const Case& c : {Case{module_define::E_FIGHT_WIN, 30,
                               features::pvp::GSAResultPopup::RESULT_WANSHENG, "Points +30"},
                          Case{module_define::E_FIGHT_LOSE, -12,
                               features::pvp::GSAResultPopup::RESULT_WANBAI, "Points -12"},
                          Case{module_define::E_FIGHT_DRAW, 0,
                               features::pvp::GSAResultPopup::RESULT_JIESHU, "Points +0"}}) {
        SCOPED_TRACE(c.score);
        auto res = std::make_shared<pg::PBMsgS2CFightOppoRes>();
        res->set_oppo_role_id(9001);
        res->set_fight_result(c.fight);
        res->set_own_score(c.change);
        // Three drops with different amounts give enough icons to check both the spacing and the
        // direction.
        for (int i = 0; i < 3; ++i) res->mutable_drop_list()->add_props_list()->set_props_num(i + 1);
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("fightOppoRes", std::shared_ptr<const pg::PBMsgS2CFightOppoRes>(res));
        auto* popup = show(bundle);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->result(), c.title);
        EXPECT_EQ(labelText(kPopup + "Score/Label"), c.score);
        // The opponent's card is grey unless they won; the player's unless the player won.
        EXPECT_FLOAT_EQ(saturation(popup, features::pvp::GSAResultPopup::kRoleDef),
                        c.fight == module_define::E_FIGHT_LOSE ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(saturation(popup, features::pvp::GSAResultPopup::kRoleAtk),
                        c.fight == module_define::E_FIGHT_WIN ? 1.0f : 0.0f);
        // The player: the own name in the card's quality colour, level and power.
        EXPECT_EQ(labelText(kPopup + "RoleAtk/Name"), "[646464]Road Walker[-]");
        EXPECT_EQ(labelText(kPopup + "RoleAtk/Level"), "Lv.60");
        EXPECT_NE(labelText(kPopup + "RoleDef/Name").find("[-]"), std::string::npos);
        // The drops as item icons, centred and running right to left.
        EXPECT_FLOAT_EQ(find(kPopup + "Drops/Drop0")->transform().localPosition().x, 120.0f);
        // With three drops the icons are 120 apart around the middle, so they stand at 120, 0 and
        // -120.
        EXPECT_FLOAT_EQ(find(kPopup + "Drops/Drop2")->transform().localPosition().x, -120.0f);
        auto* icon = find(kPopup + "Drops/Drop1")->getComponent<features::items::ItemIcon>();
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->card(), nullptr);
        // The popup is closed before the next case, so that the next show() opens it with that
        // case's bundle.
        popup->OnClickBack();
        frames(3);
    }
    EXPECT_EQ(
        features::pvp::GSAResultPopup::titleSprite(features::pvp::GSAResultPopup::RESULT_JIESHU),
        "txt_zhandoujieshu");
    // A value that is not one of the titles gives an empty sprite name.
    EXPECT_EQ(features::pvp::GSAResultPopup::titleSprite(1), "");
}

// The title depends on the player's part in the match, the line on the winner's name. If the
// player lost, the line names the defender who won; if the match was between 5 and 6, the title is
// neutral and the line stays empty.
TEST_F(GsaResultTest, AKnockoutNamesItsWinner) {
    struct Case {
        int defender, attacker, winner;
        int title;
        const char* line;
    };
    for (const Case& c :
         {Case{5, kRoleId, 5, features::pvp::GSAResultPopup::RESULT_WANBAI, "Def"},
          Case{5, kRoleId, kRoleId, features::pvp::GSAResultPopup::RESULT_WANSHENG, "Atk"},
          Case{5, 6, 6, features::pvp::GSAResultPopup::RESULT_JIESHU, ""}}) {
        SCOPED_TRACE(c.line);
        auto info = std::make_shared<pg::PBMatchGroupInfo>(group(1, c.defender, c.attacker));
        info->mutable_defense_role()->set_role_name("Def");
        info->mutable_attack_role()->set_role_name("Atk");
        info->set_win_role(c.winner);
        // The winner is given as a role id, so the popup has to compare it with both places to
        // know which card stays in colour.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("groupInfo", std::shared_ptr<const pg::PBMatchGroupInfo>(info));
        auto* popup = show(bundle);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->result(), c.title);
        EXPECT_EQ(labelText(kPopup + "Cong"), c.line);
        EXPECT_EQ(find(kPopup + "Score"), nullptr);  // hidden
        // Both cards named, only the winner's in full colour.
        EXPECT_EQ(labelText(kPopup + "RoleDef/Name"), "[646464]Def[-]");
        EXPECT_EQ(labelText(kPopup + "RoleAtk/Name"), "[646464]Atk[-]");
        EXPECT_FLOAT_EQ(saturation(popup, features::pvp::GSAResultPopup::kRoleDef),
                        c.winner == c.defender ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(saturation(popup, features::pvp::GSAResultPopup::kRoleAtk),
                        c.winner == c.attacker ? 1.0f : 0.0f);
        popup->OnClickBack();
        frames(3);
    }
    // The winner's name another player chose is shown as written, not read as a colour tag.
    auto info = std::make_shared<pg::PBMatchGroupInfo>(group(1, 5, kRoleId));
    info->mutable_defense_role()->set_role_name("[ff0000]Mallory");
    info->set_win_role(5);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("groupInfo", std::shared_ptr<const pg::PBMatchGroupInfo>(info));
    ASSERT_NE(show(bundle), nullptr);
    // The expected text is built with the same escape function that protects the label, so the
    // test does not depend on how the escape is written.
    EXPECT_EQ(labelText(kPopup + "Cong"), gui::escapeMarkup("[ff0000]Mallory"));
}

}  // namespace
}  // namespace pvptest

namespace pvptest {
namespace {

// The knockout screens, the match popup, the hero list and the fight purchase from their
// shipped templates.
class GsaBracketTest : public GsaScreensTest {
protected:
    // The players' cells show their faces on cards, as in the game.
    void SetUp() override {
        GsaScreensTest::SetUp();
        features::items::registerItemsComponents();
        features::heroes::installHeroCardServices();
        features::items::installCombinedCardMaker();
    }
    static pg::PBMsgS2CMatchGroupRes phase(pg::EGSAFightType type, pg::EGSAStatus status,
                                           std::vector<pg::PBMatchGroupInfo> groups) {
        // Like matchGroups, but with groups chosen by the test. The vector is taken by value and
        // emptied by moving, so the caller's own list stays intact and can be pushed again in
        // another status.
        pg::PBMsgS2CMatchGroupRes res;
        res.set_fight_type(type);
        res.set_stage(pg::E_STAGE_MIDDLE);
        addStat(*res.mutable_gsa_stat(), pg::E_STAGE_MIDDLE, status, type, kNowSeconds + 600);
        for (auto& g : groups) *res.add_group_list() = std::move(g);
        for (std::int64_t t : {kNowSeconds + 3600, kNowSeconds + 7200, kNowSeconds + 10800})
            res.add_fight_time(static_cast<std::int32_t>(t));
        return res;
    }
    static pg::PBMatchGroupInfo won(int index, int defender, int attacker, int winner) {
        // A winner of 0 leaves the match undecided, which several tests use for rounds still to be
        // played.
        pg::PBMatchGroupInfo g = group(index, defender, attacker);
        g.set_win_role(winner);
        return g;
    }
    template <typename T>
    T* popup(const char* path) {
        return dynamic_cast<T*>(ui::PanelManager::Instance().CheckPanelBase(path));
    }
    const std::string kTop8 = "UIRoot/ContentCanvas/GSATop8Panel(Clone)/Bracket/";
    // Whether the object at `sub` under the active object at `root` is shown (found hidden too).
    static bool shownAt(const std::string& root, const std::string& sub) {
        // The root is looked up among active objects, and the part below it through the transform,
        // which also finds hidden ones. A path that does not exist reads as false too, the same as
        // a hidden object.
        engine::GameObject* go = find(root);
        engine::Transform* t = go ? go->transform().find(sub) : nullptr;
        return t && t->gameObject()->activeSelf();
    }
    // Whether the holder at `path` shows a face card drawn wholly above the holder's own frame.
    static bool faceAboveFrame(const std::string& path) {
        engine::GameObject* holder = find(path);
        auto* frame = holder ? holder->getComponent<gui::UIWidget>() : nullptr;
        if (!frame || holder->transform().childCount() == 0) return false;
        const auto widgets = holder->transform().child(0)->gameObject()->getComponentsInChildren<gui::UIWidget>(false);
        // The empty check matters because all_of is true for an empty range, so a card without
        // visible widgets would otherwise pass. The depth must be strictly greater: at equal depth
        // the drawing order would not be settled.
        return !widgets.empty() && std::all_of(widgets.begin(), widgets.end(), [&](const gui::UIWidget* w) {
            return w->depth() > frame->depth();
        });
    }
};

// Four sources of order are kept apart: the server's list, the seeds, the player's own group and
// the bracket. The seeds run against the group index, so a screen that mixes them up shows the
// wrong rows.
TEST_F(GsaBracketTest, Top32PutsTheOwnGroupFirstAndShowsViewButtonsByStatus) {
    std::vector<pg::PBMatchGroupInfo> groups;
    for (int i = 1; i <= 4; ++i) {
        pg::PBMatchGroupInfo g = group(i, i == 2 ? kRoleId : 100 + i, 200 + i);
        g.set_defense_rank(10 - i);  // the server's order is not the seed order
        g.set_attack_rank(20 + i);
        // A role id of 0 marks an empty place. Group 3 lands in the third row after sorting, which
        // is why the label checks below look at Row2.
        if (i == 3) g.mutable_attack_role()->set_role_id(0);
        groups.push_back(g);
    }
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_PREPARE_NOW, groups));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop32Panel; }));
    frames(3);
    auto* screen = current<features::pvp::GSATop32Panel>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->rows().size(), 4u);
    // The player's group first whatever its seed, then by defender seed.
    std::vector<int> order;
    // The defender seeds of groups 1 to 4 are 9, 8, 7 and 6. By seed alone the order would be 4,
    // 3, 2, 1; moving the player's group 2 to the front gives 2, 4, 3, 1.
    for (auto& row : screen->rows()) order.push_back(row->groupIndex());
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1}));
    // The manager keeps the server's order for the bracket.
    EXPECT_EQ(GSAManager::Instance().GroupList[0].group_index(), 1);
    // In preparation only the own group may be viewed.
    EXPECT_TRUE(screen->rows()[0]->viewShown());
    EXPECT_FALSE(screen->rows()[1]->viewShown());
    const std::string row2 = "UIRoot/ContentCanvas/GSATop32Panel(Clone)/List/Row2/";
    // Group 3 has defender seed 10 - 3 = 7 and attacker seed 20 + 3 = 23.
    EXPECT_EQ(labelText(row2 + "Title"), "Seed Seven against seed 23");
    // An empty place shows the empty label and no face.
    EXPECT_TRUE(shownAt(row2 + "Atk", "Empty"));
    EXPECT_FALSE(shownAt(row2 + "Atk", "Icon"));
    EXPECT_TRUE(shownAt(row2 + "Def", "Icon"));
    EXPECT_TRUE(faceAboveFrame(row2 + "Def/Icon")) << "the face is drawn over its holder's frame";
    // Rows are 170 apart, so the third one stands at -340.
    EXPECT_FLOAT_EQ(find(row2)->transform().localPosition().y, -340.0f);

    // Before the fights nobody may view; while fighting everybody.
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_START, groups));
    for (auto& row : screen->rows()) EXPECT_FALSE(row->viewShown());
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_FIGHT_NOW, groups));
    for (auto& row : screen->rows()) EXPECT_TRUE(row->viewShown());
    EXPECT_EQ(labelText("UIRoot/ContentCanvas/GSATop32Panel(Clone)/Bottom/Time"), "");

    // A quarter-final reply while the rows are open: the bracket reads the server's order.
    std::vector<pg::PBMatchGroupInfo> quarter;
    for (int i = 1; i <= 4; ++i) {
        // Each defender wins, so the winners in the server's order are 101 to 104. The seeds are
        // reversed again: a bracket that read the sorted rows of the screen before it would show
        // 104 first.
        pg::PBMatchGroupInfo g = won(i, 100 + i, 200 + i, 100 + i);
        g.set_defense_rank(10 - i);
        quarter.push_back(g);
    }
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_FIGHT_NOW, quarter));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop8Panel; }));
    frames(3);
    auto* top8 = current<features::pvp::GSATop8Panel>();
    ASSERT_NE(top8, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top8->group(i)->winRole(), 101 + i);
    EXPECT_TRUE(faceAboveFrame(kTop8 + "Group0/Root1/GSATop8Item(Clone)/Head"));
    EXPECT_TRUE(faceAboveFrame(kTop8 + "Group0/Root2/GSATop8Item(Clone)/Head"));
    // Only the player's own cell wears the own background; these groups hold others only.
    EXPECT_FALSE(shownAt(kTop8 + "Group0/Root1/GSATop8Item(Clone)", "BkgSelf"));
    EXPECT_TRUE(shownAt(kTop8 + "Group0/Root1/GSATop8Item(Clone)", "BkgOthers"));
}

// The sixteen rows of the last 32 scroll in a clipped window between the top buttons and the
// stage timer: a row below the window cannot be touched until a drag that starts on a row
// brings it up, and then its view button answers the touch.
TEST_F(GsaBracketTest, Top32RowsScrollInAClippedWindow) {
    std::vector<pg::PBMatchGroupInfo> groups;
    for (int i = 1; i <= 16; ++i) {
        pg::PBMatchGroupInfo g = group(i, 100 + i, 200 + i);
        // The seed equals the index and no group holds the player, so row n shows group n + 1 with
        // no group moved to the front.
        g.set_defense_rank(i);
        groups.push_back(g);
    }
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_FIGHT_NOW, groups));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop32Panel; }));
    frames(3);
    const std::string list = "UIRoot/ContentCanvas/GSATop32Panel(Clone)/List/";
    // Casts a touch at the object's place on the screen and gives back what it hits. Getting the
    // same object back means a finger would reach it; a clipped or covered button gives another
    // object or null.
    auto hitAt = [](engine::GameObject* go) -> engine::GameObject* {
        engine::Vec2 point;
        gui::UICamera::Hit hit;
        if (!go || !engine::screenPointOf(*go, point) || !gui::UICamera::raycast(point, hit)) return nullptr;
        return hit.object;
    };
    engine::GameObject* first = find(list + "Row0/BtnView");
    engine::GameObject* last = find(list + "Row15/BtnView");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(hitAt(first), first);
    EXPECT_NE(hitAt(last), last) << "a row below the window is cut away";
    // Fifteen steps of 170 put the last row at -2550 inside the list, far below the first.
    EXPECT_FLOAT_EQ(find(list + "Row15")->transform().localPosition().y, -170.0f * 15);

    const float top = find(list)->transform().localPosition().y;
    // Each drag starts on the lowest row whose button the touch reaches.
    auto button = [&](int row) { return find(list + "Row" + std::to_string(row) + "/BtnView"); };
    // Stops as soon as the last button can be touched. The limit of 16 drags makes a list that
    // does not move fail the test instead of looping for ever.
    for (int i = 0; i < 16 && hitAt(last) != last; ++i) {
        // Searches upwards from the last row for one whose button can be touched, because a drag
        // has to begin inside the window. Ending at -1 means no row was reachable.
        int row = 15;
        while (row >= 0 && hitAt(button(row)) != button(row)) --row;
        ASSERT_GE(row, 0) << "no row in the window";
        ASSERT_TRUE(runScript("drag " + list + "Row" + std::to_string(row) + "/BtnView 0 400 0.3\nwaitidle UIRoot\n"));
    }
    EXPECT_GT(find(list)->transform().localPosition().y, top + 1000);
    EXPECT_EQ(hitAt(last), last) << "the drags brought the last row into the window, list at "
                                 << find(list)->transform().localPosition().y;
    EXPECT_NE(hitAt(first), first) << "and the first one out of it";
}

TEST_F(GsaBracketTest, TheBracketLightsWinnersByFeederAndCrownsTheFinalsWinner) {
    // Groups 1 to 4 are quarter-finals, 5 and 6 semi-finals and 7 the final. Winners 101 and 202
    // meet in group 5, and 101 goes on to beat 204 in the final. Group 3 has no winner, so the
    // bracket must also cope with an open match below a decided one.
    const std::vector<pg::PBMatchGroupInfo> all = {
        won(1, 101, 201, 101), won(2, 102, 202, 202), won(3, 103, 203, 0), won(4, 104, 204, 204),
        won(5, 101, 202, 101), won(6, 103, 204, 204), won(7, 101, 204, 101)};
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_2_TO_1, pg::E_STAT_FIGHT_NOW, all));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop8Panel; }));
    frames(3);
    auto* screen = current<features::pvp::GSATop8Panel>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        int group, flag;
    };
    // Positions count from 0 while group_index counts from 1. Flag 1 means the defender won, 2 the
    // attacker and 0 nobody yet: position 1 is 102 against 202 with winner 202, hence 2. The line
    // on the winner's side alone turns green.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{3, 2}, Case{4, 1}, Case{5, 2}, Case{6, 1}}) {
        SCOPED_TRACE(c.group);
        features::pvp::GSATop8Group* g = screen->group(c.group);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->winFlag(), c.flag);
        EXPECT_EQ(g->lineGreen(1), c.flag == 1);
        EXPECT_EQ(g->lineGreen(2), c.flag == 2);
    }
    // A quarter-final won by the attacker greys the defender's card.
    ASSERT_NE(screen->group(1)->defender(), nullptr);
    EXPECT_TRUE(screen->group(1)->defender()->isGray());
    EXPECT_FALSE(screen->group(1)->attacker()->isGray());
    EXPECT_EQ(screen->group(4)->defender(), nullptr);  // later rounds have no cells
    ASSERT_NE(screen->champion(), nullptr);
    EXPECT_EQ(screen->champion()->groupIndex(), 7);
    // The champion 101 holds the defender's place in the final, so the cell must take its data
    // from that side.
    EXPECT_FALSE(screen->champion()->isAtk());
    EXPECT_EQ(labelText(kTop8 + "Group0/ResultNode/Label"), "Watch");

    // Semi-finals ahead of the final: fewer than seven groups leave the rest empty.
    std::vector<pg::PBMatchGroupInfo> semis(all.begin(), all.begin() + 6);
    semis[4].set_win_role(0);
    semis[5].set_win_role(0);
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_PREPARE_NOW, semis));
    EXPECT_EQ(screen->group(6)->winFlag(), 0);
    EXPECT_FALSE(screen->group(6)->lineGreen(1));
    EXPECT_EQ(screen->group(6)->winRole(), features::pvp::GSATop8Group::kNoFeeder);
    EXPECT_EQ(screen->champion()->groupIndex(), -1);
    EXPECT_TRUE(shownAt(kTop8 + "Champion", "Empty"));
    // Past and current phases read "Watch"; the final shows its start time.
    EXPECT_EQ(labelText(kTop8 + "Group0/ResultNode/Label"), "Watch");
    // Finding the text at position 0 is a starts-with test, so the check does not depend on how
    // the time itself is written.
    EXPECT_EQ(labelText(kTop8 + "Group6/ResultNode/Label").rfind("Starts at ", 0), 0u);
}

// Follows one popup through preparation, confirmation, fight and the next round. The player
// defends in group 2, so it is the defender's confirm flag that settles whether the formation can
// still be changed.
TEST_F(GsaBracketTest, TheMatchPopupOffersTheFormationUntilConfirmedAndFollowsThePhase) {
    std::vector<pg::PBMatchGroupInfo> quarter = {won(1, 101, 201, 0), won(2, kRoleId, 202, 0)};
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_PREPARE_NOW, quarter));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop8Panel; }));
    pg::PBMsgS2CGroupInfoRes info;
    *info.mutable_group_info() = quarter[1];
    info.mutable_group_info()->mutable_attack_role()->set_role_name("[ff0000]Rival");
    // The two hero messages are made present but left empty.
    info.mutable_group_info()->mutable_attack_hero();
    info.mutable_group_info()->mutable_defense_hero();
    info.set_gsa_fight_type(pg::E_FIGHT_TYPE_8_TO_4);
    push(pg::ID_S2C_GROUP_INFO_RES, info);
    auto* fight = popup<features::pvp::GSAFightPopup>(features::pvp::kGsaFightPopup);
    ASSERT_NE(fight, nullptr);
    const std::string p = "UIRoot/PopupCanvas/GSAFightPopup(Clone)";
    EXPECT_TRUE(shownAt(p, "BtnBuzhen"));
    EXPECT_TRUE(shownAt(p, "BtnCommit"));
    EXPECT_FALSE(shownAt(p, "BtnReplay"));
    EXPECT_EQ(labelText(p + "/Item1/Name").find("[ff0000]"), std::string::npos);
    fight->OnClickCommit();
    EXPECT_EQ(requestsOf(pg::ID_C2S_CONFIRM_SQUARE_REQ), 1);
    // The confirmation arrives with the next group info: the buttons go, confirm sends nothing.
    info.mutable_group_info()->set_is_defense_confirm_square(true);
    push(pg::ID_S2C_GROUP_INFO_RES, info);
    EXPECT_TRUE(fight->confirmed());
    EXPECT_FALSE(shownAt(p, "BtnBuzhen"));
    EXPECT_FALSE(shownAt(p, "BtnCommit"));
    // The popup now knows the formation is confirmed, so even a direct call must not add a second
    // request.
    fight->OnClickCommit();
    EXPECT_EQ(requestsOf(pg::ID_C2S_CONFIRM_SQUARE_REQ), 1);

    // The preparation ends in the same phase: the popup asks for the match's report.
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_8_TO_4, pg::E_STAT_FIGHT_NOW, quarter));
    // In the game the stage timer posts this message when a status ends. Here it is sent by hand
    // after the new status has been stored, because the popup compares its own phase with the
    // manager's when it arrives.
    core::MsgManager::Instance().SendMsg(core::MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST);
    frames(3);
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_REPORT_REQ), 1);
    EXPECT_TRUE(popupOpen(features::pvp::kGsaFightPopup));
    // While it is fought the replay button watches it: one report asked for however often tapped.
    push(pg::ID_S2C_GROUP_INFO_RES, info);
    EXPECT_TRUE(shownAt(p, "BtnReplay"));
    fight->OnClickReplay();
    fight->OnClickReplay();
    // One request came from the end of the preparation and one from the two taps, so 2 means that
    // the second tap sent nothing.
    EXPECT_EQ(requestsOf(pg::ID_C2S_GROUP_REPORT_REQ), 2);
    // The next phase: the popup closes.
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_4_TO_2, pg::E_STAT_PREPARE_NOW, quarter));
    // The manager has moved on to the semi-finals while the popup still shows a quarter-final, so
    // there is nothing left for it to follow and it closes.
    core::MsgManager::Instance().SendMsg(core::MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kGsaFightPopup); }));
}

// The same popup serves two callers. With a role display the title shows the player's id and the
// info shows the power; a looked-up list has heroes alone, so the title must be emptied and not
// keep the id from before.
TEST_F(GsaBracketTest, TheHeroListNamesThePlayerOrOnlyTheHeroes) {
    module_define::PBRoleDisplay role;
    role.set_role_id(9001);
    role.set_role_name("Rival");
    role.set_power(4200);
    module_hero::PBHeroSimpleInfoList heros;
    heros.add_hero_list()->set_hero_id(1);
    heros.add_hero_list()->set_hero_id(2);
    GSAManager::Instance().ShowRoleSimpleInfo(&role, &heros);
    frames(3);
    auto* list = popup<features::pvp::GSAHeroListPopup>(features::pvp::kGsaHeroListPopup);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->frameTitle(), "ID:9001");
    EXPECT_EQ(list->heroCount(), 2);
    const std::string p = "UIRoot/PopupCanvas/GSAHeroListPopup(Clone)/Info/";
    EXPECT_EQ(labelText(p + "Power"), "Power 4200");
    // Heroes looked up without a role display: the heroes alone.
    auto looked = std::make_shared<pg::PBMsgS2CLookHeroListRes>();
    *looked->mutable_role_hero() = heros;
    // Storing the looked-up list is enough to show it. The popup is fetched again afterwards,
    // since it may not be the same object as before.
    GSAManager::Instance().SetLookHeroList(looked);
    frames(3);
    list = popup<features::pvp::GSAHeroListPopup>(features::pvp::kGsaHeroListPopup);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->frameTitle(), "");
    EXPECT_EQ(list->heroCount(), 2);
}

// A name another player chose shows as written wherever the knockout shows it (a top-32 row,
// the hero list, the result's winner line): its colour tag is never read as one.
TEST_F(GsaBracketTest, PlayersNamesShowAsWrittenNotAsMarkup) {
    const std::string name = "[ff0000]Mallory";
    const std::string shown = gui::escapeMarkup(name);
    // Makes sure the escape really changes this name. If it did not, the comparisons below would
    // pass even for labels that show the raw text.
    ASSERT_NE(shown, name);

    pg::PBMatchGroupInfo g = group(1, 101, 201);
    g.mutable_defense_role()->set_role_name(name);
    push(pg::ID_S2C_MATCH_GROUP_RES, phase(pg::E_FIGHT_TYPE_32_TO_16, pg::E_STAT_FIGHT_NOW, {g}));
    ASSERT_TRUE(frameUntil([&] { return scene() == features::pvp::kGsaTop32Panel; }));
    frames(3);
    // There is one group, so its defender is in the first row.
    EXPECT_EQ(labelText("UIRoot/ContentCanvas/GSATop32Panel(Clone)/List/Row0/Def/Name"), shown);

    module_define::PBRoleDisplay role;
    role.set_role_id(9001);
    role.set_role_name(name);
    module_hero::PBHeroSimpleInfoList heros;
    heros.add_hero_list()->set_hero_id(1);
    GSAManager::Instance().ShowRoleSimpleInfo(&role, &heros);
    frames(3);
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/GSAHeroListPopup(Clone)/Info/Name"), shown);
}

// The price is the cost per fight times the number chosen, 20 times 3 being 60. Numbers outside
// the range are pulled to the nearer end and not refused, so 150 becomes 100 and 0 becomes 1. The
// label for fights left takes its 4 from signUp().
TEST_F(GsaBracketTest, BuyingFightsPricesTheChosenNumberWithinOneToAHundred) {
    pg::PBMsgS2CSignUpInfoRes res = signUp(2, 3, kNowSeconds + 600);
    res.mutable_role_info()->set_buy_fight_times_cost(20);
    arrive(res, features::pvp::kGsaScorePanel);
    ASSERT_TRUE(runScript("tap UIRoot/ContentCanvas/GSAScorePanel(Clone)/Bottom/BtnAdd\n"));
    frames(3);
    auto* buy = popup<features::pvp::GSABuyTokenPopup>(features::pvp::kGsaBuyTokenPopup);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->selector(), nullptr);
    const std::string p = "UIRoot/PopupCanvas/GSABuyTokenPopup(Clone)/";
    EXPECT_EQ(labelText(p + "Num"), "Fights left: 4");
    EXPECT_EQ(labelText(p + "Cost"), "20 gold");
    buy->selector()->setCurNum(3);
    EXPECT_EQ(labelText(p + "Cost"), "60 gold");
    buy->selector()->setCurNum(150);
    EXPECT_EQ(buy->selector()->CurNum(), 100);
    buy->selector()->setCurNum(0);
    EXPECT_EQ(buy->selector()->CurNum(), 1);
    // The limit checks left the number at 1, so it is set to 3 again for the request to show that
    // the chosen number is what gets sent.
    buy->selector()->setCurNum(3);
    buy->OnBtnBuy();
    // The second press must not buy twice: the request count stays at 1 and the popup closes by
    // itself.
    buy->OnBtnBuy();
    auto sent = lastRequest<pg::PBMsgC2SBuyFightTimesReq>(pg::ID_C2S_BUY_FIGHT_TIMES_REQ);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->buy_times(), 3);
    EXPECT_EQ(requestsOf(pg::ID_C2S_BUY_FIGHT_TIMES_REQ), 1);
    EXPECT_TRUE(frameUntil([&] { return !popupOpen(features::pvp::kGsaBuyTokenPopup); }));
}

}  // namespace
}  // namespace pvptest

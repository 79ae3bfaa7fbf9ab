// The palace model on a driven server clock: production periods, time texts, states and what a
// robber can take; the host and target replies it applies; the holds on refreshes and
// broadcasts during a palace battle and their release; the manager's end at logout.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "features/palace/palace_display.h"
#include "palace_fixture.h"

namespace palacetest {
namespace {

using core::MsgID;

// Adds nothing to PalaceTest except a suite name of its own. gtest builds a new fixture object for
// each test, so the members a test fills, such as posted, start afresh in the next one.
class PalaceModel : public PalaceTest {};

// The expected values imply periods of 60 seconds, five to a full run: 299 seconds give 4 whole
// periods, and 300 complete the fifth. The texts count up when a record is applied and down when
// the clock updates, so 299 reads as 00:04:59 first and as 00:00:01 after the update.
TEST_F(PalaceModel, ProductionClockCountsPeriodsAndAsksOncePerRise) {
    C_PSHost& host = palaceModel().HostPlayer();
    CPalace& p = host.FlushPalaceBaseInfo(palace(1, 1001, 299));
    // This reference is read until the end of the test, across the second flush. That relies on a
    // flush for a known palace id updating the existing CPalace in place; replacing the object
    // would leave info dangling.
    const auto& info = p.IdentityAndProduceInfo();
    EXPECT_EQ(info.m_iCurrProducePeriodNum, 4);
    EXPECT_EQ(info.m_ePalaceState, e_InProduce);
    EXPECT_EQ(info.m_sProduceTimeLengthFormat, "00:04:59");  // the elapsed time when applied
    EXPECT_FALSE(p.UpdateProduceTime(7001));
    EXPECT_EQ(info.m_sProduceTimeLengthFormat, "00:00:01");  // the clock shows the time left
    clock.advanceMs(1000);
    // True tells the caller that the period count has just risen. The local clock moves the count
    // to 5 and clears the text, but it leaves m_ePalaceState alone: a finished state comes with
    // the next flushed record.
    EXPECT_TRUE(p.UpdateProduceTime(7001)) << "the fifth period asks for the palace";
    EXPECT_EQ(info.m_iCurrProducePeriodNum, 5);
    EXPECT_EQ(info.m_sProduceTimeLengthFormat, "");
    EXPECT_EQ(info.m_ePalaceState, e_InProduce) << "the state waits for the server's record";
    EXPECT_FALSE(p.UpdateProduceTime(7001)) << "asked once per rise";
    host.FlushPalaceBaseInfo(palace(1, 1001, 299));  // the same start, one second on
    EXPECT_EQ(info.m_ePalaceState, e_ProduceCmp);
    EXPECT_EQ(info.m_sProduceTimeLengthFormat, "00:05:00");
}

TEST_F(PalaceModel, TimeTextsOfTheTwoRefreshForms) {
    C_PSHost& host = palaceModel().HostPlayer();
    EXPECT_EQ(host.FlushPalaceBaseInfo(palace(1, 1001, 0)).IdentityAndProduceInfo().m_sProduceTimeLengthFormat,
              "") << "started this very second";
    // With no start time passed, the base flush writes a zero time, while the flush of the current
    // palace below clears the text for the same record. A palace started in this very second also
    // gets the empty text.
    CPalace& idle = host.FlushPalaceBaseInfo(palace(2, 1002));
    EXPECT_EQ(idle.IdentityAndProduceInfo().m_sProduceTimeLengthFormat, "00:00:00");
    EXPECT_EQ(idle.IdentityAndProduceInfo().m_ePalaceState, e_Opened);
    idle.FlushCurrPalaceInfo(palace(2, 1002));
    EXPECT_EQ(idle.IdentityAndProduceInfo().m_sProduceTimeLengthFormat, "");
    // The argument is 108061 seconds: 30 hours take 108000, and the remaining 61 make one minute
    // and one second.
    EXPECT_EQ(CPalace::GetTimeFormatFromSec(3 * 3600 * 10 + 61), "30:01:01") << "hours unwrapped";
}

// Stars are the produced periods minus the robberies: 185 seconds make 3 periods, less 2 robberies
// leaves 1 star worth 10. With 130 seconds, 2 periods less 2 robberies leave nothing.
TEST_F(PalaceModel, StatesStarsAndRobbableValue) {
    struct {
        const char* name;
        mp::PBPalace record;
        E_PALACE_STATE state;
        int stars;
        int robbable;
    } cases[] = {
        {"3 periods robbed twice", palace(1, 1001, 185, 2), e_InProduce, 1, 10},
        {"robbed as often as produced", palace(1, 1001, 130, 2), e_InProduce, 0, 0},
        {"a clock behind the start counts no period", palace(1, 1001, 0, 0), e_InProduce, 0, 0},
        {"no hero: could be opened", palace(1, 0), e_CouldBeOpen, 0, 0},
        {"no record for the hero", palace(1, 4242, 200), e_InProduce, 0, 0},
    };
    // Moves the start 500 seconds into the future, so the elapsed time is negative. The index ties
    // this line to the third row of the table; reordering the rows would alter the wrong case.
    cases[2].record.set_produce_begin_time(static_cast<int32_t>(kNow + 500));
    // Also has no hero, like the case that could be opened, so the flag alone makes the
    // difference: is_opened false takes precedence over the missing hero.
    mp::PBPalace locked = palace(1, 0);
    locked.set_is_opened(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target per case keeps the palace of one row from reaching the next, as all rows
        // use palace id 1. It must outlive info, which refers to data inside it.
        C_PSTarget target;
        const auto& info = target.FlushPalaceBaseInfo(c.record).IdentityAndProduceInfo();
        EXPECT_EQ(info.m_ePalaceState, c.state);
        EXPECT_EQ(info.m_iCurrStarNum, c.stars);
        EXPECT_EQ(info.m_iCurrCouldBeenRobXinjiValue, c.robbable);
        EXPECT_GE(info.m_iCurrProducePeriodNum, 0);
    }
    C_PSTarget target;
    EXPECT_EQ(target.FlushPalaceBaseInfo(locked).IdentityAndProduceInfo().m_ePalaceState, e_Locked);
}

// With no palace to look at, CheckAvoid answers true and the other queries answer false, so a
// caller may ask before a target reply has arrived.
TEST_F(PalaceModel, TargetQueriesOnAnEmptyTarget) {
    C_PSTarget& target = palaceModel().TargetPlayer();
    EXPECT_TRUE(target.CheckAvoid());
    EXPECT_FALSE(target.CheckInProduce());
    EXPECT_FALSE(target.CheckRobNum());
    EXPECT_FALSE(target.OnePalaceHasBeenBlessed());
    EXPECT_FALSE(target.OnePalaceHasBeenCursed());
    EXPECT_FALSE(target.OnePalaceHasBeenRobed());
}

TEST_F(PalaceModel, HostInformationWithAMissingPriceStillShowsThePalaces) {
    recordPosts({MsgID::PALACE_INNER_FLUSH_DATA, MsgID::PALACE_REFRESH_PLUNDER_CD});
    mp::PBMsgEnterPalaceRes res;
    *res.mutable_palace_info()->add_palace_list() = palace(1);
    *res.mutable_palace_info()->add_palace_list() = palace(2, 1002, 30);
    res.mutable_palace_info()->set_plunder_cd(static_cast<int32_t>(kNow + 90));
    res.mutable_explore_consume()->add_props_list()->set_props_num(2500);
    // The mutable accessor marks the field as present although it lists no props. Such a price
    // leaves BlessConsume unset, and the palaces, the search price and both messages still come
    // through.
    res.mutable_bless_consume();  // sent empty
    C_PSHost& host = palaceModel().HostPlayer();
    host.CB_ReceivedPlayerInfo(res);
    EXPECT_EQ(host.DTotalPalaces().size(), 2u);
    // Asserted rather than expected, because the next line dereferences it.
    ASSERT_TRUE(host.SearchConsume);
    EXPECT_EQ(host.SearchConsume->props_num(), 2500);
    EXPECT_FALSE(host.BlessConsume);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_INNER_FLUSH_DATA, MsgID::PALACE_REFRESH_PLUNDER_CD}));
    // The timer ends one second after the plunder_cd that was sent: kNow + 90 becomes kNow + 91.
    EXPECT_EQ(host.PlayerInfo().m_iRobTimer, kNow + 91);
}

TEST_F(PalaceModel, TargetReplyByTheWayItWasReached) {
    recordPosts({MsgID::PALACE_INNER_FLUSH_DATA});
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    res.mutable_role_display()->set_role_name("Lady [ff0000]Mei");
    *res.mutable_palace_list()->add_palace_list() = palace(1, 1001, 70);
    C_PSTarget& target = palaceModel().TargetPlayer();
    target.CB_FillTargetPlayerInfo(res, mp::E_PALACE_TARGET_TYPE_EXPLORE);
    ASSERT_EQ(posted.size(), 1u);
    // The way the target was reached travels in the message's bundle under "From", so a receiver
    // can tell an explored target from one reached otherwise.
    EXPECT_EQ(bundles[0]->getValue<int>("From"), mp::E_PALACE_TARGET_TYPE_EXPLORE);
    EXPECT_EQ(target.roleId(), 8002);
    // A reply without palaces keeps the old ones.
    mp::PBMsgExploreRes bare;
    bare.mutable_role_display()->set_role_id(8003);
    target.CB_FillTargetPlayerInfo(bare, mp::E_PALACE_TARGET_TYPE_EXPLORE);
    EXPECT_EQ(target.roleId(), 8003);
    EXPECT_TRUE(target.GetPalaceAccordingPalaceID(1)->IdentityAndProduceInfo().m_bInProduceProcess);
    // Without a role display nothing changes.
    target.CB_FillTargetPlayerInfo(mp::PBMsgExploreRes(), mp::E_PALACE_TARGET_TYPE_EXPLORE);
    EXPECT_EQ(target.roleId(), 8003);
    // Still one message after three replies: the bare reply changed the role id without announcing
    // it, and the one without a role display was dropped whole.
    EXPECT_EQ(posted.size(), 1u);
}

// A successful rob is neither announced nor added to the palace's own log, whereas a failed one is
// both at once. PlayerLog takes the two alike, hence its size of 2 against 1 for the palace.
TEST_F(PalaceModel, LogNoticeOfASuccessfulRobAsksForThePalace) {
    recordPosts({MsgID::PALACE_LOG_NOTIFY});
    C_PSHost& host = palaceModel().HostPlayer();
    host.FlushPalaceBaseInfo(palace(2, 1002, 100));
    mp::PBMsgBeOperaNotify robbed;
    robbed.mutable_opera_log()->set_palace_id(2);
    robbed.mutable_opera_log()->set_opera_type(mp::E_PALACE_OPERA_TYPE_PLUNDER);
    robbed.mutable_opera_log()->set_success(true);
    host.GetLogListFromNet(robbed);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(host.GetPalaceAccordingPalaceID(2)->m_PalaceOperaLog->empty());
    robbed.mutable_opera_log()->set_success(false);
    host.GetLogListFromNet(robbed);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_LOG_NOTIFY}));
    EXPECT_EQ(host.GetPalaceAccordingPalaceID(2)->m_PalaceOperaLog->size(), 1u);
    EXPECT_EQ(host.PlayerLog->opera_log_size(), 2);
}

// Collects the broadcasts that reach the screen lane in shown, in order. The hook captures this
// fixture, so the destructor has to replace it; otherwise a later broadcast would call into a
// destroyed object.
class PalaceHolds : public PalaceTest {
protected:
    PalaceHolds() {
        ui::BroadcastLaneHooks lanes;
        lanes.showBroadcast = [this](const std::string& text) { shown.push_back(text); };
        ui::PanelManager::setBroadcastLanes(lanes);
    }
    ~PalaceHolds() override { ui::PanelManager::setBroadcastLanes({}); }
    std::vector<std::string> shown;
};

TEST_F(PalaceHolds, HeldOnlyWhenTheRobIsSentAndReleasedWithTheCache) {
    CPalaceStruggleManager& model = palaceModel();
    C_PSTarget& target = model.TargetPlayer();
    // A refused request must not start a hold, since no battle would follow to end it. Both checks
    // below confirm that refreshes and broadcasts still pass.
    EXPECT_FALSE(target.GiveStruggle(1, mp::E_PALACE_TARGET_TYPE_EXPLORE)) << "no target yet";
    EXPECT_FALSE(model.C_DelayRefresh);
    EXPECT_FALSE(model.holdBroadcast(103, 7001, "early"));
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    res.mutable_palace_list();
    target.CB_FillTargetPlayerInfo(res, mp::E_PALACE_TARGET_TYPE_EXPLORE);
    EXPECT_TRUE(target.GiveStruggle(1, mp::E_PALACE_TARGET_TYPE_EXPLORE));
    EXPECT_TRUE(model.C_DelayRefresh);
    EXPECT_TRUE(model.C_DelayBroadcast);
    // True means the model has kept the text for later; false leaves it with the caller. During a
    // hold the text is kept if it concerns player 7001 and carries a fitting key: 103 and 107 are
    // taken, 104 is not.
    EXPECT_TRUE(model.holdBroadcast(103, 7001, "first"));
    EXPECT_FALSE(model.holdBroadcast(103, 9999, "about someone else"));
    EXPECT_FALSE(model.holdBroadcast(104, 7001, "another key"));
    EXPECT_TRUE(model.holdBroadcast(107, 7001, "second"));
    // A server error ends the hold as well. The handler runs inside SendMsg, so the flags are
    // already down on the next line, and the cached texts come out in the order they were held.
    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(model.C_DelayRefresh);
    EXPECT_FALSE(model.C_DelayBroadcast);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(model.m_BroadcastCache.empty());
}

TEST_F(PalaceHolds, AHeldRobWhoseBattleNeverStartsTimesOut) {
    CPalaceStruggleManager& model = palaceModel();
    mp::PBMsgExploreRes res;
    res.mutable_role_display()->set_role_id(8002);
    model.TargetPlayer().CB_FillTargetPlayerInfo(res, mp::E_PALACE_TARGET_TYPE_EXPLORE);
    ASSERT_TRUE(model.TargetPlayer().GivePlunderPlayer(mp::E_PALACE_TARGET_TYPE_REVENGE));
    EXPECT_TRUE(model.holdBroadcast(103, 7001, "held"));
    // Stops two frames short of the timeout, counting 30 frames to a second; the four frames that
    // follow end two beyond it. A timeout of 10 would be checked at 298 and 302 frames, so
    // rounding in the summed frame times does not decide the result.
    const int frames30 = static_cast<int>(CPalaceStruggleManager::holdTimeout() * 30) - 2;
    frames(frames30);
    EXPECT_TRUE(model.C_DelayRefresh);
    frames(4);
    EXPECT_FALSE(model.C_DelayRefresh);
    EXPECT_EQ(shown, (std::vector<std::string>{"held"}));
}

TEST_F(PalaceHolds, TheManagerLeavesTheBusWhenDroppedAtLogout) {
    palaceModel().HostPlayer();
    EXPECT_EQ(core::MsgManager::Instance().handlerCount(MsgID::ON_SERVER_ERROR), 1);
    // Destroys the manager, so references taken from palaceModel() earlier must not be used
    // afterwards. Its handler has to go with it, or the next message would call a dead object.
    CPalaceStruggleManager::clearInstance();
    EXPECT_EQ(core::MsgManager::Instance().handlerCount(MsgID::ON_SERVER_ERROR), 0);
    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR);  // nothing left to call
    EXPECT_FALSE(palaceModel().C_DelayRefresh) << "a fresh manager";
}

// Elapsed over total, times five, gives the filled beans: 150 of 300 is 2.5, so two full and one
// half. Robberies empty the latest finished beans and leave the growing one: with 2 periods and 1
// robbed, bean 2 is emptied while bean 3 keeps its half.
TEST(PalaceDisplay, BeansAndRobbedMarks) {
    struct {
        const char* name;
        double elapsed, total;
        int periods, robbed;
        std::array<float, 5> fill;
        // Zero-based indices of the robbed beans, in ascending order: 4 periods robbed twice mark
        // 2 and 3, which are the third and fourth bean.
        std::vector<int> marks;
    } cases[] = {
        {"halfway, no rob", 150, 300, 2, 0, {1, 1, 0.5f, 0, 0}, {}},
        {"period 4 robbed twice", 240, 300, 4, 2, {1, 1, 0, 0, 0}, {2, 3}},
        {"period 3 robbed twice", 180, 300, 3, 2, {1, 0, 0, 0, 0}, {1, 2}},
        {"half length, 2 periods, 1 robbed", 150, 300, 2, 1, {1, 0, 0.5f, 0, 0}, {1}},
        {"a total of 0 draws empty beans", 0, 0, 0, 0, {0, 0, 0, 0, 0}, {}},
        {"a clock behind the start", -30, 300, 0, 0, {0, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProduceBeans beans = produceBeans(c.elapsed, c.total, c.periods, c.robbed);
        for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(beans.fill[k], c.fill[k]) << "bean " << k + 1;
        EXPECT_EQ(beans.marks, c.marks);
    }
    EXPECT_EQ(ProduceBeans::kMarkX[2], 0);
    EXPECT_EQ(ProduceBeans::kMarkX[3], 55);
}

// A level gives the label followed by one sprite per digit, so 12 yields 1 and then 2. Zero draws
// no row at all, while a negative level keeps the label without digits.
TEST(PalaceDisplay, VipRow) {
    EXPECT_TRUE(vipSprites(0).empty());
    EXPECT_EQ(vipSprites(12), (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(vipSprites(-3), (std::vector<std::string>{"txt_vip_label"}));
}

TEST_F(PalaceModel, LogSummaryNewestFirstEscapedAndEmptiedByAMissingCurse) {
    core::LanguageUtil::Init(
        "Palace_MiniBlessLog = {0}{1} blessed +{2}\nPalace_MiniRobLog = {0}{1} robbed {2}\n"
        "Palace_MiniRobLoseLog = {0}{1} failed {2}\nPalace_MiniNaughtyLog = {0}{1} cursed {2}: {3}\n");
    auto entry = [](int type, int time, bool success, const char* name, int curse = 0) {
        mp::PBPalaceOperaLog e;
        e.set_opera_type(type);
        e.set_time(time);
        e.set_success(success);
        // Negative on purpose: the summary prints the amount without its sign, as "robbed 40"
        // shows below.
        e.set_gain(-40);
        e.set_curse_debuff_id(curse);
        e.mutable_role_display()->set_role_name(name);
        e.mutable_role_display()->set_face_id(1001);
        return e;
    };
    // The times are out of order, 10, 30, 20, so the summary has to sort by time instead of
    // trusting the position in the list. A limit of 2 then keeps 30 and 20.
    std::vector<mp::PBPalaceOperaLog> log = {entry(2, 10, true, "Old"), entry(3, 30, true, "Mei[b]"),
                                             entry(3, 20, false, "Lan")};
    const std::string text = operaLogSummary(log, "Palace_Mini", 2);
    EXPECT_EQ(text.find("Mei[b]"), std::string::npos) << "names are escaped: " << text;
    EXPECT_LT(text.find("robbed 40"), text.find("failed 40")) << text;
    EXPECT_EQ(text.find("Old"), std::string::npos) << "only the two newest";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    const std::string three = operaLogSummary({entry(2, 1, true, "A"), entry(2, 2, true, "B")}, "Palace_Mini", 3);
    // The break depends on the limit, not on the number of entries: with room for three lines,
    // both existing lines end in one. Above, the second of two lines reaches the limit and gets
    // none.
    EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 2) << "each of the first lines ends in a break";
    // Time 40 makes this the newest entry, so it falls within the limit of 2. Curse id 99 has no
    // record, and that discards the whole text, including the rob line that could have been
    // written.
    log.push_back(entry(1, 40, true, "Curser", 99));
    EXPECT_EQ(operaLogSummary(log, "Palace_Mini", 2), "") << "a missing curse record empties it";
}

}  // namespace
}  // namespace palacetest

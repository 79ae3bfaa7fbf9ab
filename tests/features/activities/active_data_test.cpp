// The activity registry on a driven server clock: the open status at the edges of a window and
// below the module level, the application of a list (what "RefreshIds" lists, withdrawals,
// duplicates, the store-review skip, module data kept), the default refresh timer, the per-type
// operations with their timers and requests, the daily full refresh, and the item screens' view.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities_test_clock.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/activity_item_services.h"
#include "features/activities/sign_in_info.h"
#include "features/items/items_services.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "testing/clock/fake_clock.h"

namespace {

using features::activities::ActiveData;
using Status = ActiveData::UnLockStatus;

using activitiestest::kNowMs;
using activitiestest::kNowS;

// Feeds hand-built server lists to the ActiveData singleton and checks what comes out: a cell's
// status and red point, the "RefreshIds" message, the named timers and the queued requests.
// Records go through listOf into RefreshData or setLoginList, and the fixture captures the
// messages while timer() and sent() read the other two. The time is fixed at kNowMs, and a test
// that needs a timer to fire calls its callback directly instead of moving the clock. Registry,
// timers, queue and message manager are shared by the whole process, so the fixture resets
// services before and after every test.
struct Rec {
    int id = 0;
    // The tests send 0 for waiting, 1 for running and -1 for a withdrawal; a record that names
    // only its id counts as running.
    int open = 1;
    int32_t start = 0;
    int32_t end = 0;
    int red = 0;
    std::vector<int32_t> params;
};

// Appends the records in the order given and merges nothing, so a test can send the same id twice
// in one list.
module_core::PBMsgActiveListNotify listOf(std::initializer_list<Rec> records) {
    module_core::PBMsgActiveListNotify list;
    for (const Rec& r : records) {
        module_core::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(r.id);
        a->set_open(r.open);
        a->set_start_time(r.start);
        a->set_end_time(r.end);
        a->set_red_point(r.red);
        // Without params the list stays empty, which is not the same as a single 0: an empty list
        // runs no type operation, while a 0 can cancel a timer.
        for (int32_t p : r.params) a->add_param(p);
    }
    return list;
}

// Every test starts and ends on the layers' defaults, at a fixed server time, with the player
// at level 100: the unlock table is not loaded, so every activity opens at 100.
class ActiveDataTest : public ::testing::Test {
protected:
    ActiveDataTest() {
        engine::resetAllServices();
        clock = std::make_unique<testkit::FakeClock>(kNowMs);
        // Uses the same instant as the fake clock, so a window given as kNowS + 60 should arm a
        // timer at kNowMs + 60'000.
        core::TimeUtil::init(kNowMs);
        app::PlayerData::Instance().level = 100;
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::ACTIVE_DATA_REFRESH,
            [this](int32_t, const core::BundlePtr& b) {
                // The -99 entry marks a message that came without a bundle, so it cannot be
                // mistaken for an empty id list.
                refreshes.push_back(b ? b->getValue<std::vector<int>>("RefreshIds") : std::vector<int>{-99});
            },
            nullptr, "test");
        for (int32_t id : {core::MsgID::GUILD_MATCH_CLOSE_ALL, core::MsgID::GUILD_MATCH_BID_REMIND}) {
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); }, nullptr,
                "test");
        }
    }
    ~ActiveDataTest() override {
        // Frames still queued here would otherwise show up in the next test's sent().
        net::NetManager::Instance().Clear();
        engine::resetAllServices();
        // One test switches this static flag on; clearing it here also covers a test that stops
        // early at a failed ASSERT.
        app::GameStatus::IsAppStoreShielding = false;
    }
    static ActiveData& data() { return ActiveData::Instance(); }
    // The target of a named timer, none when it is not armed.
    static std::optional<int64_t> timer(const std::string& name) {
        const core::TimeMeter* meter = core::QMTime::GetTimeMeter(name);
        if (!meter) return std::nullopt;
        return meter->targetTime;
    }
    // The ids of the requests queued since the last call.
    static std::vector<int> sent() {
        std::vector<int> ids;
        for (const auto& frame : net::NetManager::Instance().queue())
            ids.push_back(static_cast<int>(frame->GetProtocolId()));
        // Reading empties the queue, so a bare sent() call throws away the requests of the set-up
        // and the next call returns only what came after.
        net::NetManager::Instance().Clear();
        return ids;
    }

    std::unique_ptr<testkit::FakeClock> clock;
    engine::World world;
    engine::Subscriptions m_subs;
    std::vector<std::vector<int>> refreshes;
    std::vector<int32_t> posted;
};

struct StatusCase {
    std::string name;
    int32_t start;
    int32_t end;
    int level;
    int id;
    Status status;
    // The expected red point, not the one sent: every case sends 3 and gets back 3 when open,
    // otherwise 0.
    int red;
};

class ActiveStatus : public ActiveDataTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ActiveStatus, FollowsTheLevelThenTheWindowInWholeSeconds) {
    const StatusCase& c = GetParam();
    app::PlayerData::Instance().level = c.level;
    // The open flag is sent as 0 on purpose: the cases that expect OPEN show that the status
    // follows level and window, not this flag.
    data().RefreshData(listOf({{c.id, /*open*/ 0, c.start, c.end, 3}}));
    EXPECT_EQ(data().CheckActiveOpen(c.id), c.status);
    EXPECT_EQ(data().getActiveRedPoint(c.id), c.red) << "a red point only while open";
}

// The start second is already open. The end second is not: exactly at the end the status is NONE,
// and one second later it is OverTime. A 0 at either side switches off the whole window, not just
// that side: NoStart is open although its end has passed, and NoEnd is open although its start
// lies ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveStatus,
    ::testing::Values(
        StatusCase{"BeforeTheStart", kNowS + 1, kNowS + 100, 100, 40, Status::NotUntilTime, 0},
        StatusCase{"AtTheStart", kNowS, kNowS + 100, 100, 40, Status::OPEN, 3},
        StatusCase{"LastSecond", kNowS - 99, kNowS + 1, 100, 40, Status::OPEN, 3},
        StatusCase{"AtTheEnd", kNowS - 100, kNowS, 100, 40, Status::NONE, 0},
        StatusCase{"AfterTheEnd", kNowS - 100, kNowS - 1, 100, 40, Status::OverTime, 0},
        StatusCase{"NoStart", 0, kNowS - 1, 100, 40, Status::OPEN, 3},
        StatusCase{"NoEnd", kNowS + 50, 0, 100, 40, Status::OPEN, 3},
        StatusCase{"BelowTheLevel", 0, 0, 99, 40, Status::LEVEL, 0},
        StatusCase{"UnknownIdAtLevel100", 0, 0, 100, 77, Status::OPEN, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActiveDataTest, ACellWithoutAServerRecordIsNoneAndAMissingCellToo) {
    // Creates the sign-in cell from module data alone, with no server record behind it; id 41
    // below has no cell at all. At level 100 both give NONE, and at level 3 the existing cell
    // gives LEVEL.
    features::activities::SignInInfo::ReflashSignInGiftData({module_active::PBMsgSigninAward{}});
    EXPECT_EQ(data().CheckActiveOpen(features::activities::ACTIVE_SIGNIN_AWARD), Status::NONE);
    EXPECT_EQ(data().getActiveRedPoint(features::activities::ACTIVE_SIGNIN_AWARD), 0);
    EXPECT_EQ(data().CheckActiveOpen(41), Status::NONE);
    app::PlayerData::Instance().level = 3;
    EXPECT_EQ(data().CheckActiveOpen(features::activities::ACTIVE_SIGNIN_AWARD), Status::LEVEL)
        << "the level test comes first";
}

TEST_F(ActiveDataTest, AListListsEveryRecordAndRemovesWithdrawnCells) {
    // Each RefreshData call posts one message, so three calls must leave three entries, the first
    // of them empty.
    data().RefreshData(listOf({}));
    // The 41 sent here with open 0 gets a cell like any other, which the next list withdraws; the
    // 42 is withdrawn without ever having had one.
    data().RefreshData(listOf({{40, 1, 0, 0, 2}, {41, 0}, {40, 1, 0, 0, 5}, {42, -1}}));
    data().RefreshData(listOf({{41, -1}}));
    EXPECT_EQ(refreshes, (std::vector<std::vector<int>>{{}, {40, 41, 40, 42}, {41}}))
        << "empty lists, duplicates and withdrawals without a cell are listed";
    EXPECT_EQ(data().getActiveRedPoint(40), 5) << "the later duplicate wins";
    EXPECT_EQ(data().getActive(41), nullptr);
    EXPECT_EQ(data().getActive(42), nullptr);
}

TEST_F(ActiveDataTest, TheInviteCodeIsSkippedUnderStoreReviewAndModuleDataSurvivesAnUpdate) {
    // Applied before the flag is set, so that cell 12 exists with red point 1; the later record
    // with 7 must neither change it nor be listed.
    data().RefreshData(listOf({{12, 1, 0, 0, 1}}));
    app::GameStatus::IsAppStoreShielding = true;
    data().RefreshData(listOf({{12, 1, 0, 0, 7}, {40, 1}}));
    EXPECT_EQ(refreshes.back(), std::vector<int>{40});
    EXPECT_EQ(data().getActiveRedPoint(12), 1);

    // The module data hangs on the cell, so the update below must change cell 40 in place;
    // replacing the cell would lose the text.
    data().setActiveModuleData(40, std::string("kept"));
    data().RefreshData(listOf({{40, 1, 0, 0, 9}}));
    ASSERT_NE(data().getActive(40)->getModuleData<std::string>(), nullptr);
    EXPECT_EQ(*data().getActive(40)->getModuleData<std::string>(), "kept");
    EXPECT_EQ(data().getActive(40)->getModuleData<int>(), nullptr) << "another type: none";
}

TEST_F(ActiveDataTest, TheLoginListReplacesTheServersCellsButKeepsTheLevelAward) {
    // The level award cell is made on the client and is not in the login list, yet it must
    // survive; cell 40 came from the server and goes because the new list lacks it.
    data().InitLevelTaskActive({});
    data().RefreshData(listOf({{40, 1}}));
    data().setLoginList(listOf({{42, 1, 0, 0, 1}}));
    EXPECT_EQ(data().getActive(40), nullptr);
    EXPECT_NE(data().getActive(42), nullptr);
    EXPECT_NE(data().getActive(features::activities::ACTIVE_LEVEL_AWARD), nullptr);
}

struct TimerCase {
    std::string name;
    int open;
    int32_t start;
    int32_t end;
    std::optional<int64_t> target;  // without the refresh delay
};

class DefaultTimer : public ActiveDataTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(DefaultTimer, ArmsAtTheStartWhileWaitingAndAtTheEndWhileRunning) {
    const TimerCase& c = GetParam();
    // The delay is in milliseconds and is added to the window's edge: a start at kNowS + 60 arms
    // the timer at kNowMs + 62'500.
    core::LanguageUtil::Init("Active_RefreshDelay = 2500\n");
    // With a timer already armed, an expected nullopt proves that the list cancelled it, not
    // merely that none was set.
    core::QMTime::RegisterEndTime("ACTIVE_ARENA", kNowMs + 1, [] {}, nullptr);  // an earlier one
    data().RefreshData(listOf({{features::activities::ACTIVE_ARENA, c.open, c.start, c.end}}));
    const std::optional<int64_t> expected =
        c.target ? std::optional<int64_t>(*c.target + 2500) : std::nullopt;
    EXPECT_EQ(timer("ACTIVE_ARENA"), expected);
}

// Open 0 looks only at the start and open 1 only at the end. An edge already past cancels the
// timer, and so does any other open value, even with both edges ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTimer,
    ::testing::Values(
        TimerCase{"WaitingFutureStart", 0, kNowS + 60, kNowS + 120, kNowMs + 60'000},
        TimerCase{"WaitingPastStart", 0, kNowS - 60, kNowS + 120, std::nullopt},
        TimerCase{"RunningFutureEnd", 1, kNowS - 60, kNowS + 120, kNowMs + 120'000},
        TimerCase{"RunningPastEnd", 1, kNowS - 60, kNowS - 1, std::nullopt},
        TimerCase{"OtherOpenValue", 2, kNowS + 60, kNowS + 120, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActiveDataTest, ARefreshDelayThatIsNoNumberIsZeroAndATimerSendsTheRefreshWhenItFires) {
    core::LanguageUtil::Init("Active_RefreshDelay = abc\n");
    data().RefreshData(listOf({{40, 1, kNowS - 1, kNowS + 10}}));
    // The delay text "abc" adds nothing, so the target is exactly the end, ten seconds ahead.
    EXPECT_EQ(timer("ACTIVE_ONLINE_AWARD"), kNowMs + 10'000);
    // Drops whatever applying the list queued, so the next check sees only the request sent by the
    // callback.
    sent();
    core::QMTime::GetTimeMeter("ACTIVE_ONLINE_AWARD")->callfunc();
    EXPECT_EQ(sent(), std::vector<int>{module_core::ID_C2S_ACTIVE_OPEN_REQ});
    // A withdrawal cancels it.
    data().RefreshData(listOf({{40, -1}}));
    EXPECT_EQ(timer("ACTIVE_ONLINE_AWARD"), std::nullopt);
}

struct OperationCase {
    std::string name;
    Rec record;
    std::string timerName;
    // Three outcomes are told apart: a new target means the timer was re-armed, nullopt that it
    // was cancelled, and 1 that the operation left the earlier timer alone.
    std::optional<int64_t> target;
};

class TypeOperation : public ActiveDataTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(TypeOperation, ArmsOrCancelsTheTypesTimer) {
    const OperationCase& c = GetParam();
    // The target 1 matches no time computed from the server clock, so an untouched timer is
    // recognisable.
    core::QMTime::RegisterEndTime(c.timerName, 1, [] {}, nullptr);  // armed before
    data().RefreshData(listOf({c.record}));
    EXPECT_EQ(timer(c.timerName), c.target);
}

// Timer targets are in milliseconds, while windows and parameters are in seconds.
constexpr int64_t kMin = 60'000;

// GCC 12 at -O3 reports the cases' parameter vectors as maybe uninitialised where the
// generator copies them (they are not); the warning is switched off for the list alone, so that
// the optimised build of the tests builds.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Palace takes the smallest number as seconds from now: 300, 120, 900 gives 120'000 ms, and a 0
// among them cancels. The exam timer runs five minutes before the start, so a start 301 seconds
// ahead leaves one second and 300 leaves none. The two reminders run fifteen minutes before their
// time: 16 minutes ahead leaves one minute, while exactly 15 or less cancels. With a single number
// the reminders stay untouched, whereas ArenaNextTime is cancelled.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeOperation,
    ::testing::Values(
        OperationCase{"PalaceSmallest", {28, 1, 0, 0, 0, {300, 120, 900}}, "Palace", kNowMs + 120'000},
        OperationCase{"PalaceNothingLeft", {28, 1, 0, 0, 0, {300, 0}}, "Palace", std::nullopt},
        OperationCase{"KitchenZero", {11, 1, 0, 0, 0, {0, 1, 2, 3}}, "Kitchen", std::nullopt},
        OperationCase{"CardDelay", {25, 1, 0, 0, 0, {30}}, "CommonDrawCard", kNowMs + 30'000},
        OperationCase{"ArenaOneNumber", {23, 1, 0, 0, 0, {5}}, "ArenaNextTime", std::nullopt},
        OperationCase{"ArenaNext", {23, 1, 0, 0, 0, {5, kNowS + 9}}, "ArenaNextTime", kNowMs + 9'000},
        OperationCase{"MonthCardAhead", {36, 1, 0, 0, 0, {kNowS + 5}}, "MonthCardDeadTime", kNowMs + 5'000},
        OperationCase{"MonthCardGone", {36, 1, 0, 0, 0, {kNowS}}, "MonthCardDeadTime", std::nullopt},
        OperationCase{"ExamAtFiveMinutes", {56, 0, kNowS + 300, kNowS + 900, 0, {1}},
                      "QuestionExamRefreshTime", std::nullopt},
        OperationCase{"ExamBeforeFiveMinutes", {56, 0, kNowS + 301, kNowS + 900, 0, {1}},
                      "QuestionExamRefreshTime", kNowMs + 1'000},
        OperationCase{"GuildMatchBidIn16", {53, 1, 0, 0, 0, {1, kNowS + 16 * 60}},
                      "GuildMatchBidRemind", kNowMs + kMin},
        OperationCase{"GuildMatchBidIn14", {53, 1, 0, 0, 0, {1, kNowS + 14 * 60}},
                      "GuildMatchBidRemind", std::nullopt},
        OperationCase{"GuildMatchNotBidding", {53, 1, 0, 0, 0, {2, kNowS + 16 * 60}},
                      "GuildMatchBidRemind", std::nullopt},
        OperationCase{"GuildMatchOneNumber", {53, 1, 0, 0, 0, {1}}, "GuildMatchBidRemind", 1},
        OperationCase{"SingleArenaOneNumber", {70, 1, 0, 0, 0, {kNowS + 3600}},
                      "SingleGlobalArenaRemind", 1},
        OperationCase{"SingleArenaAhead", {70, 1, 0, 0, 0, {kNowS + 16 * 60, 0}},
                      "SingleGlobalArenaRemind", kNowMs + kMin},
        OperationCase{"SingleArenaDue", {70, 1, 0, 0, 0, {kNowS + 15 * 60, 0}},
                      "SingleGlobalArenaRemind", std::nullopt}),
    [](const auto& info) { return info.param.name; });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(ActiveDataTest, AnEmptyParameterListRunsNoTypeOperation) {
    core::QMTime::RegisterEndTime("Palace", 77, [] {}, nullptr);
    // The same activity with a 0 in its list cancels this timer; with no numbers at all the
    // operation is skipped and 77 stays.
    data().RefreshData(listOf({{28, 1}}));
    EXPECT_EQ(timer("Palace"), 77);
}

TEST_F(ActiveDataTest, TheBidReminderPostsItsMessageWhenItFires) {
    data().RefreshData(listOf({{53, 1, 0, 0, 0, {1, kNowS + 20 * 60}}}));
    // The stage timer uses the second parameter as it is, 20 minutes ahead; the reminder is a
    // separate timer, armed for fifteen minutes before that.
    EXPECT_EQ(timer("GuildMatchTime"), kNowMs + 20 * kMin);
    core::QMTime::GetTimeMeter("GuildMatchBidRemind")->callfunc();
    // The whole vector is compared, so applying the list must not have posted either of the two
    // watched messages by itself.
    EXPECT_EQ(posted, std::vector<int32_t>{core::MsgID::GUILD_MATCH_BID_REMIND});
    sent();
    // Withdrawn: the stage timer goes, the screens close, the reminder stays armed.
    data().RefreshData(listOf({{53, -1}}));
    EXPECT_EQ(timer("GuildMatchTime"), std::nullopt);
    EXPECT_NE(timer("GuildMatchBidRemind"), std::nullopt);
    EXPECT_EQ(posted.back(), core::MsgID::GUILD_MATCH_CLOSE_ALL);
}

TEST_F(ActiveDataTest, TheGiftActivitiesAskForTheirGiftsWhenAddedAndWhenWithdrawn) {
    // Starts from an empty queue, because the checks below compare the complete list of requests
    // and their order.
    sent();
    data().RefreshData(listOf({{8, 1}, {9, 1}}));
    EXPECT_EQ(sent(), (std::vector<int>{11296, 11265}));
    data().RefreshData(listOf({{8, -1}, {9, -1}}));
    EXPECT_EQ(sent(), (std::vector<int>{11296, 11265}));
}

TEST_F(ActiveDataTest, TheDailyFullRefreshKeepsOnlyTheSignInAndLevelAwardAndNamesWhatWent) {
    // Activity 57 carries one number, a time 60 seconds ahead, which arms "TenClock"; a second
    // number would be needed for "NewDay".
    data().RefreshData(listOf({{8, 1}, {40, 1}, {23, 1}, {57, 1, 0, 0, 0, {kNowS + 60}}}));
    data().InitLevelTaskActive({});
    EXPECT_EQ(timer("TenClock"), kNowMs + 60'000);
    EXPECT_EQ(timer("NewDay"), std::nullopt) << "one number arms only the first";
    sent();
    // Forgets the message of the set-up list, so that only the one posted by the timer's callback
    // is compared.
    refreshes.clear();
    core::QMTime::GetTimeMeter("TenClock")->callfunc();
    std::vector<int> left;
    for (const auto& cell : data().GetAllActive()) left.push_back(cell.ActiveId);
    // Activity 8 and the level award, 27, stay. The ids that went are expected in ascending order,
    // 23, 40, 57, although the list sent 40 before 23.
    EXPECT_EQ(left, (std::vector<int>{8, 27}));
    EXPECT_EQ(refreshes, (std::vector<std::vector<int>>{{23, 40, 57}}))
        << "the screens hear which activities went";
    EXPECT_EQ(sent(), std::vector<int>{module_core::ID_C2S_ACTIVE_OPEN_REQ});
}

TEST_F(ActiveDataTest, RefreshIdsContainsReadsTheBundleSafely) {
    auto bundle = core::Bundle::create();
    // Neither a null bundle nor one without the "RefreshIds" key counts as a match, so a message
    // handler can pass on what it received unchecked.
    EXPECT_FALSE(ActiveData::RefreshIdsContains(nullptr, 27));
    EXPECT_FALSE(ActiveData::RefreshIdsContains(bundle, 27));
    bundle->setValue("RefreshIds", std::vector<int>{3, 27});
    EXPECT_TRUE(ActiveData::RefreshIdsContains(bundle, 27));
    EXPECT_FALSE(ActiveData::RefreshIdsContains(bundle, 4));
    // Names are compared letter for letter; an id without a name, such as 75 or 5, comes back as
    // its digits.
    EXPECT_EQ(features::activities::activeTypeName(31), "ACTIVE_QING_LIANG_TAI");
    EXPECT_EQ(features::activities::activeTypeName(62), "ACITVE_MULTI_PVE");
    EXPECT_EQ(features::activities::activeTypeName(75), "75");
    EXPECT_EQ(features::activities::activeTypeName(5), "5");
}

// The item screens ask the registry: an activity the server listed exists; it is open while its
// open flag is set.
TEST_F(ActiveDataTest, TheItemScreensReadExistenceAndTheOpenFlag) {
    // The item screens reach the registry only through these services, so they are installed
    // before the first question.
    features::activities::installActivityItemServices();
    // Activity 41 is listed with open 0: it exists but is not open. This differs from
    // CheckActiveOpen, which ignores the flag. Activity 42 is not listed, so both answers are
    // false.
    data().setLoginList(listOf({{40, 1}, {41, 0}}));
    const features::items::ItemsServices& s = features::items::itemsServices();
    EXPECT_TRUE(s.activityExists(40));
    EXPECT_TRUE(s.activityExists(41));
    EXPECT_FALSE(s.activityExists(42));
    EXPECT_TRUE(s.activityOpen(40));
    EXPECT_FALSE(s.activityOpen(41));
    EXPECT_FALSE(s.activityOpen(42));
}

}  // namespace

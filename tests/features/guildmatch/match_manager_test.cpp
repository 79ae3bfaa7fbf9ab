// The tournament managers against a recording set of screens and the network client's queue:
// the entry guard (own timer per tournament, released by a server error, an invalid reply or its
// expiry), the classification of status replies and what each does to the screen levels, the
// screen levels themselves, the replay rules, logout and the main-menu icon on 64-bit times.
#include "features/guildmatch/match_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "engine/services.h"
#include "features/activities/active_data.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "protocol/wire.h"
#include "testing/clock/fake_clock.h"

namespace {

using features::guildmatch::GuildGlobalMatchManager;
using features::guildmatch::GuildMatchManager;
using features::guildmatch::MatchManagerBase;
namespace paths = features::guildmatch::match_paths;

// Stands in for the real screens. It keeps the set of open paths, which the managers query, and a
// journal of calls written as a verb and a path, so tests can check both the resulting state and
// what was done to reach it. Tests may assign the open set directly, which leaves no trace in the
// journal.
class FakeScreens final : public features::guildmatch::MatchScreens {
public:
    bool isOpen(const std::string& path) const override { return open.count(path) != 0; }
    void refresh(const std::string& path, const core::BundlePtr&) override {
        journal.push_back("refresh " + path);
    }
    void close(const std::string& path) override {
        // Closing a path that is not open changes nothing in the set but is still written down, so
        // a needless close shows in the journal.
        open.erase(path);
        journal.push_back("close " + path);
    }
    void openPopup(const std::string& path, const core::BundlePtr&) override {
        open.insert(path);
        journal.push_back("popup " + path);
    }
    void changePanel(const std::string& path, const core::BundlePtr&) override {
        // The three local stage panels replace one another, so at most the new one of them is open
        // afterwards. Popups are left alone here; closing them is up to the manager, and that is
        // what the tests look at.
        for (const std::string& p : {paths::kBidRankPanel, paths::kIntegralPanel, paths::kFinalPanel})
            open.erase(p);
        open.insert(path);
        journal.push_back("panel " + path);
    }
    std::set<std::string> open;
    std::vector<std::string> journal;
};

class MatchManagerTest : public ::testing::Test {
protected:
    MatchManagerTest() {
        // The managers are shared instances, so state left by an earlier test has to go before
        // anything is set up for this one.
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        screens = std::make_shared<FakeScreens>();
        features::guildmatch::setMatchScreens(screens);
        clock = std::make_unique<testkit::FakeClock>(kNowMs);  // after the reset, which resets clocks
        core::TimeUtil::init(kNowMs);
    }
    ~MatchManagerTest() override {
        features::guildmatch::setMatchScreens(nullptr);
        // The services are reset while the fake clock still exists; the clock is released last.
        engine::resetAllServices();
        clock.reset();
    }

    static constexpr int64_t kNowMs = 1'767'000'000'000;  // Unix seconds times 1000 need 64 bits

    // Feeds one activity entry through the same update a server notice would use. Id 53 is the
    // local tournament and 64 the cross-server one. The parameters, where given, are the stage
    // followed by the time of the next stage in Unix seconds. Calling it for both ids leaves both
    // in force.
    static void activity(int id, int open, std::vector<int> params = {}) {
        module_core::PBMsgActiveListNotify list;
        module_core::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(id);
        a->set_open(open);
        for (int p : params) a->add_param(p);
        features::activities::ActiveData::Instance().updateList(list);
    }
    // Reads the ids of the messages waiting in the client's queue. Nothing is taken out, so counts
    // grow over a whole test until clearSent is called.
    static std::vector<int> sentIds() {
        std::vector<int> ids;
        for (const auto& t : net::NetManager::Instance().queue()) ids.push_back(t->GetProtocolId());
        return ids;
    }
    static int sent(int id) {
        std::vector<int> ids = sentIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    static void clearSent() { net::NetManager::Instance().Clear(); }

    GuildMatchManager& local() { return GuildMatchManager::Instance(); }
    GuildGlobalMatchManager& global() { return GuildGlobalMatchManager::Instance(); }

    std::unique_ptr<testkit::FakeClock> clock;
    std::shared_ptr<FakeScreens> screens;
    engine::LogCapture log;
};

TEST_F(MatchManagerTest, AClosedTournamentShowsItsReadmeAndSendsNothing) {
    // No activity entry has arrived yet at this call, and the next one sees an entry with open 0.
    // Both count as closed, which is why two popups are expected.
    local().GuildMatchGetInfo("panels/PvpPanel");
    activity(53, 0);
    local().GuildMatchGetInfo("panels/PvpPanel");
    EXPECT_EQ(sent(16413), 0);
    EXPECT_EQ(std::count(screens->journal.begin(), screens->journal.end(),
                         "popup " + paths::kReadmePopup),
              2);
    EXPECT_FALSE(local().mInit);
}

TEST_F(MatchManagerTest, TheEntryGuardHoldsUntilAReplyAnErrorOrItsOwnExpiry) {
    activity(53, 1);
    activity(64, 1);
    local().GuildMatchGetInfo("panels/PvpPanel");
    // The guard is up from the call before, so this one sends nothing and the count stays at 1.
    local().GuildMatchGetInfo("");
    EXPECT_EQ(sent(16413), 1);
    // The other tournament's guard is its own: starting it neither blocks nor ends this one.
    global().GuildGlobalMatchGetInfo("");
    EXPECT_EQ(sent(18433), 1);
    ASSERT_NE(core::QMTime::GetTimeMeter("GuildChecking"), nullptr);
    ASSERT_NE(core::QMTime::GetTimeMeter("GuildGlobalChecking"), nullptr);

    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    local().GuildMatchGetInfo("");
    EXPECT_EQ(sent(16413), 2);

    // The five-second expiry opens the guard too.
    core::QMTime::Unregister("GuildGlobalChecking");
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter("GuildChecking");
    ASSERT_NE(timer, nullptr);
    // The timer started at the fake clock's present, so it is due at 1,767,000,005,000 ms. The
    // clock does not move by itself, which allows an exact comparison.
    EXPECT_EQ(timer->targetTime, kNowMs + 5000);
    // The lookup returns a pointer to const, but expiry is a change of state. Calling the check by
    // hand with the due time fires the timer without waiting for a tick.
    const_cast<core::TimeMeter*>(timer)->CheckTime(kNowMs + 5000);
    EXPECT_FALSE(local().mIsChecking);
    local().GuildMatchGetInfo("");
    EXPECT_EQ(sent(16413), 3);
}

TEST_F(MatchManagerTest, AnInvalidStatusResetsClearsItsOwnGuardAndShowsTheReadme) {
    activity(53, 1);
    local().GuildMatchGetInfo("panels/PvpPanel");
    local().GuildMatchEnter(0, 1, 1, 1);  // version 0: no tournament
    EXPECT_FALSE(local().mIsChecking);
    // Flag and timer must go together. A timer left behind could expire later and open the guard
    // of a newer request too early.
    EXPECT_EQ(core::QMTime::GetTimeMeter("GuildChecking"), nullptr);
    EXPECT_EQ(screens->journal.back(), "popup " + paths::kReadmePopup);
    local().GuildMatchGetInfo("");
    EXPECT_EQ(sent(16413), 2);
}

TEST_F(MatchManagerTest, StatusRepliesAreClassifiedAndCloseWhatNoLongerApplies) {
    // One status reply against the stored state: the kind of change it must be classified as, the
    // popups it must close, and how many room (16394) and report (16407) requests must follow. A
    // new match closes the room popup and so asks for no room, while a new stage or round keeps
    // the room and asks for it again.
    struct Case {
        const char* name;
        int version, round, stat;
        MatchManagerBase::RequestType change;
        std::vector<std::string> closed;
        int roomRequests, reportRequests;
    };
    // Stored: version 5, stage fight (3), round 2, a room (index 4) and every level open.
    const Case cases[] = {
        {"new match", 6, 2, 3, MatchManagerBase::Match,
         {paths::kBidPopup, paths::kMatchPopup, paths::kReportPopup, paths::kConfirmPopup}, 0, 0},
        {"new stage", 5, 2, 4, MatchManagerBase::FightStage,
         {paths::kReportPopup, paths::kConfirmPopup}, 1, 0},
        {"new round", 5, 3, 3, MatchManagerBase::Round, {paths::kConfirmPopup}, 1, 1},
        {"nothing", 5, 2, 3, MatchManagerBase::None, {}, 0, 0},
    };
    activity(53, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing and builds the stored state through a first reply, so that
        // no case inherits the version or round of the one before.
        local().Clear();
        clearSent();
        local().GuildMatchGetInfo("");
        local().GuildMatchEnter(5, 2, 3, 1);
        local().SetRoomInfo(4);
        screens->open = {paths::kIntegralPanel, paths::kBidPopup, paths::kMatchPopup,
                         paths::kReportPopup, paths::kConfirmPopup};
        screens->journal.clear();
        // Drops the requests caused by building the stored state; the counts below then belong to
        // the second reply alone.
        clearSent();
        local().GuildMatchGetInfo("");
        // Has to run before GuildMatchEnter, which stores the new values; afterwards the same
        // reply would no longer differ from the state. Note the order of arguments: here it is
        // version, type, stage, round, but GuildMatchEnter takes version, round, stage, type.
        EXPECT_EQ(local().CheckRequestType(c.version, 1, c.stat, c.round), c.change);
        local().GuildMatchEnter(c.version, c.round, c.stat, 1);
        std::vector<std::string> closed;
        for (const std::string& line : screens->journal)
            if (line.rfind("close ", 0) == 0) closed.push_back(line.substr(6));
        // Both lists are sorted because the order in which popups close is not part of the rule.
        std::sort(closed.begin(), closed.end());
        std::vector<std::string> expected = c.closed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(closed, expected);
        EXPECT_EQ(sent(16394), c.roomRequests);
        EXPECT_EQ(sent(16407), c.reportRequests);
        EXPECT_EQ(sent(16417), 1);  // the stage's list, every time
        EXPECT_EQ(local().MatchId, c.version);
        EXPECT_FALSE(local().mIsChecking);
    }
}

TEST_F(MatchManagerTest, ScreensRefreshWhenOpenAndExcludeTheirLevel) {
    screens->open = {paths::kMatchPopup, paths::kReportPopup, paths::kArrayChangePopup};
    local().ShowPopup(paths::kReportPopup, nullptr);
    // Comparing the whole journal also shows that refreshing an open popup closes none of its
    // neighbours.
    EXPECT_EQ(screens->journal, (std::vector<std::string>{"refresh " + paths::kReportPopup}));
    screens->journal.clear();
    local().ShowPopup(paths::kMemberInfoPopup, nullptr);
    // Another third-level popup goes, the room stays.
    EXPECT_TRUE(screens->isOpen(paths::kMatchPopup));
    EXPECT_FALSE(screens->isOpen(paths::kReportPopup));
    EXPECT_FALSE(screens->isOpen(paths::kArrayChangePopup));
    EXPECT_EQ(screens->journal.back(), "popup " + paths::kMemberInfoPopup);
    // ShowPopup also accepts the path of a stage panel. It is then opened by changePanel, and the
    // popups on the levels above it are closed.
    local().ShowPopup(paths::kFinalPanel, nullptr);
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kFinalPanel);
    EXPECT_FALSE(screens->isOpen(paths::kMatchPopup));
    EXPECT_FALSE(screens->isOpen(paths::kMemberInfoPopup));
}

TEST_F(MatchManagerTest, ClosingTheStagePanelReturnsToTheSourceButLogoutOnlyCloses) {
    activity(53, 1);
    // The path given on entry is remembered as the place to return to. For the guild panel the
    // return is a request, 14087; for the PvP panel, further down, the screen is changed directly.
    local().GuildMatchGetInfo("panels/guild/GuildPanel");
    screens->open = {paths::kIntegralPanel};
    EXPECT_TRUE(local().CloseAllGuildMatchPopup());
    EXPECT_EQ(sent(14087), 1);
    EXPECT_FALSE(local().mInit);

    clearSent();
    local().GuildMatchGetInfo("panels/PvpPanel");
    local().CloseAllGuildMatchPopup();
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kPvpPanel);

    clearSent();
    local().GuildMatchGetInfo("panels/guild/GuildPanel");
    local().SetRoomInfo(2);
    local().Fighting = true;
    screens->open = {paths::kIntegralPanel, paths::kMatchPopup};
    screens->journal.clear();
    // With true the manager only tidies up: the room popup closes and its state is reset, but the
    // stage panel gets no close, no return screen opens and neither 14087 nor 16396 is sent.
    local().Clear(true);
    EXPECT_EQ(sent(14087), 0);
    EXPECT_EQ(screens->journal, (std::vector<std::string>{"close " + paths::kMatchPopup}));
    EXPECT_EQ(sent(16396), 0);  // nothing is sent on the closing connection
    EXPECT_EQ(local().CurrentRoomId, -1);
    EXPECT_FALSE(local().Fighting);
    EXPECT_TRUE(local().mSourceUIPath.empty());
}

TEST_F(MatchManagerTest, ReplaysStartAtOnceWhenCachedAndOnlyForReportsTheManagerAskedFor) {
    activity(53, 1);
    local().GuildMatchGetInfo("");
    int starts = 0;
    int type = 0;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::FIGHT_START, [&](int32_t, const core::BundlePtr& b) {
            ++starts;
            type = b->getValue<int>("GuildMatchType");
        });
    // The report is not cached yet, so this sends a fetch and starts nothing. Adding the report to
    // PlayerData before this call would take the other path and leave no request to answer.
    local().GuildEnterFight(77);
    EXPECT_EQ(sent(1053), 1);
    EXPECT_EQ(starts, 0);

    auto reply = std::make_shared<module_fight::PBMsgS2CLoadFightReport>();
    reply->set_report_id(77);
    reply->mutable_report();
    // This form of shared_ptr points at the report inside the reply while sharing ownership of the
    // whole reply, so the cached report stays valid for as long as anyone holds it.
    app::PlayerData::Instance().AddFightEndReport(
        77, std::shared_ptr<const module_fight::PBFightEndReport>(reply, &reply->report()));
    // Announces a loaded report under a chosen id. It works on a copy, so the id of the original
    // reply stays 77.
    auto arrived = [&](int64_t id) {
        auto r = std::make_shared<module_fight::PBMsgS2CLoadFightReport>(*reply);
        r->set_report_id(id);
        core::BundlePtr b = core::Bundle::create();
        b->setValue("fightReport", r);
        core::MsgManager::Instance().SendMsg(core::MsgID::ARENA_REPLAYER, b);
    };
    arrived(99);  // fetched by someone else
    EXPECT_EQ(starts, 0);
    arrived(77);
    arrived(77);  // a duplicate reply starts nothing more
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(type, features::guildmatch::Normal);
    EXPECT_TRUE(local().Fighting);
    // The count of fetches stays at 1 while the starts go from 1 to 2, which proves that the
    // replay came from the cache.
    local().GuildEnterFight(77);  // cached: at once, no fetch
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(sent(1053), 1);
}

TEST_F(MatchManagerTest, TheMainMenuIconFollowsTheStageAndTheLastFifteenMinutesOfBidding) {
    const int nowSeconds = static_cast<int>(kNowMs / 1000);
    // Local stage 2 is the line-up, cross-server stage 2 its bidding.
    struct Case {
        int stat;
        int secondsToNextStage;
        bool local, global;
    };
    // Fifteen minutes are 900 seconds, and the cases use 960 and 840 to stand on either side. The
    // local icon needs the limit in stage 1 and shows throughout 2 and 3; the cross-server icon
    // needs it in stage 2 and shows in the cases for stages 3, 4 and 6.
    const Case cases[] = {
        {1, 16 * 60, false, false}, {1, 14 * 60, true, false}, {2, 16 * 60, true, false},
        {2, 14 * 60, true, true},   {3, 0, true, true},        {4, 0, false, true},
        {6, 0, false, true},        {11, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        SCOPED_TRACE(c.secondsToNextStage);
        // The second parameter is a point in time and not a duration, so the offset is added to
        // the present in seconds, a value that still fits an int.
        activity(53, 1, {c.stat, nowSeconds + c.secondsToNextStage});
        activity(64, 1, {c.stat, nowSeconds + c.secondsToNextStage});
        EXPECT_EQ(local().ShowMainMenuIcon(), c.local);
        EXPECT_EQ(global().ShowMainMenuIcon(), c.global);
    }
    activity(53, 0, {2, nowSeconds});
    EXPECT_FALSE(local().ShowMainMenuIcon());
    EXPECT_FALSE(local().IsOpen());  // open 0 is closed, for the guild panel's button too
}

TEST_F(MatchManagerTest, TheCrossServerStatusReadsTheWholeVersion) {
    activity(64, 1);
    global().GuildGlobalMatchGetInfo("");
    global().GuildGlobalMatchEnter(true, int64_t{1} << 32, 1, 12, 1);  // empty-player end: none
    EXPECT_EQ(global().MatchId, 0);
    global().GuildGlobalMatchGetInfo("");
    // The version is a 64-bit number whose lower half is the match id: 4294967305 is 2 to the
    // power 32 plus 9 and gives 9, while the first reply, exactly 2 to the power 32, gives 0. The
    // int64_t in the shift is needed, as an int cannot be shifted by 32.
    global().GuildGlobalMatchEnter(true, (int64_t{1} << 32) | 9, 1, 7, 1);
    EXPECT_EQ(global().MatchId, 9);
    EXPECT_TRUE(global().IsFight());
    // Nothing was cleared since the start, so this also shows that the first reply, with match id
    // 0, did not ask for a list.
    EXPECT_EQ(sent(18443), 1);
}

TEST_F(MatchManagerTest, TheLocalCheckerResynchronisesOnceAtTheRoundDeadline) {
    activity(53, 1);
    local().GuildMatchGetInfo("");
    local().GuildMatchEnter(5, 1, GuildMatchManager::E_GUILD_MATCH_FIGHT, 1);
    // Set after the status reply, so the deadline is this one: two seconds from the fake present.
    local().NextRoundTime = static_cast<int>(kNowMs / 1000) + 2;
    clearSent();
    GuildMatchManager::GuildMatchTimeChecker checker;
    checker.Check(1.0);
    EXPECT_EQ(sent(16413), 0);
    clock->advanceMs(2000);
    // Both calls pass 1.0, and only the clock has moved. It now stands exactly on the deadline,
    // which counts as reached.
    checker.Check(1.0);
    EXPECT_EQ(sent(16413), 1);
    EXPECT_TRUE(checker.mTimeIsUp);
    // Opens the entry guard by hand. With it still up, the silence of the next check would prove
    // nothing; this way only mTimeIsUp can be what holds the second request back.
    local().mIsChecking = false;
    checker.Check(1.0);
    EXPECT_EQ(sent(16413), 1);
}

TEST_F(MatchManagerTest, TheCloseAllMessageClosesTheTournamentItNames) {
    // Both managers are touched first so that both exist when the message goes out; the local one
    // has to ignore it, not miss it.
    local();
    global();
    screens->open = {paths::kMatchPopup, paths::kGlobalMatchPopup};
    core::BundlePtr b = core::Bundle::create();
    // Stored as an int, the type under which the replay test above reads the same key.
    b->setValue("GuildMatchType", static_cast<int>(features::guildmatch::Global));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_CLOSE_ALL, b);
    EXPECT_TRUE(screens->isOpen(paths::kMatchPopup));
    EXPECT_FALSE(screens->isOpen(paths::kGlobalMatchPopup));
}

}  // namespace

namespace {

// The replies through the registered handlers, as a frame of them would arrive.
class MatchRepliesTest : public MatchManagerTest {
protected:
    // The base constructor has already reset the services, so the handlers are registered on the
    // fresh network client and stay for the test.
    MatchRepliesTest() { features::guildmatch::installGuildMatch(); }
    void dispatch(protocol::MessageId id, const google::protobuf::Message& message) {
        // The message goes through encoding and the parser registered for its id, so a handler
        // missing from the table or a body it cannot read fails here, before the test looks at any
        // effect.
        std::optional<std::string> body = protocol::encode(message, id);
        ASSERT_TRUE(body.has_value());
        ASSERT_TRUE(net::NetManager::Instance().protocolAnalyticals().at(id)->AnalyzingContext(*body));
    }
};

TEST_F(MatchRepliesTest, TheInspirationReplyIsHandledOnceByTheLocalGroup) {
    int posts = 0;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUILD_MATCH_INSPIRE, [&](int32_t, const core::BundlePtr&) { ++posts; });
    dispatch(module_guild_match::ID_GUILD_MATCH_INSPIRE_RES, module_guild_match::PBMsgGuildMatchInspireRes());
    EXPECT_EQ(posts, 1);
}

TEST_F(MatchRepliesTest, MembersAcceptedReEntersAndAsksTheRoomOnlyWhenOneIsOpen) {
    activity(53, 1);
    activity(64, 1);
    dispatch(module_guild_match::ID_SELECT_GUILD_MEMBER_RES, module_guild_match::PBMsgSelectGuildMemberRes());
    EXPECT_EQ(sent(16413), 1);
    EXPECT_EQ(sent(16394), 0);
    // No status reply arrives in this test, so the guard raised by the first dispatch is lowered
    // by hand. The cross-server part below needs no such step, as its own guard has not been
    // raised yet.
    local().mIsChecking = false;
    local().SetRoomInfo(3);
    dispatch(module_guild_match::ID_SELECT_GUILD_MEMBER_RES, module_guild_match::PBMsgSelectGuildMemberRes());
    EXPECT_EQ(sent(16394), 1);
    global().SetRoomInfo(2, 5);
    dispatch(pb_ggm::ID_S2C_SET_MEMBER_RES, pb_ggm::PBS2CMsgSetMemberRes());
    EXPECT_EQ(sent(18433), 1);
    EXPECT_EQ(sent(18445), 1);
}

TEST_F(MatchRepliesTest, AMatchListOpensTheIntegralPanelForADailyMatchAndTheFinalOtherwise) {
    local().MatchType = 1;
    module_guild_match::PBMsgMatchListRes list;
    list.set_next_cd(1'767'000'600);
    dispatch(module_guild_match::ID_GUILD_MATCH_LIST_RES, list);
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kIntegralPanel);
    // next_cd is taken over unchanged as a point in time in Unix seconds, here 600 seconds after
    // the fixture's present.
    EXPECT_EQ(local().NextRoundTime, 1'767'000'600);
    local().MatchType = 3;
    dispatch(module_guild_match::ID_GUILD_MATCH_LIST_RES, list);
    EXPECT_EQ(screens->journal.back(), "panel " + paths::kFinalPanel);
    // A default message lacks its content, and the handler must answer that with a log line
    // instead of reading on.
    dispatch(module_guild_match::ID_GUILD_MATCH_BID_LIST_RES, module_guild_match::PBMsgGuildMatchBidListRes());
    EXPECT_TRUE(log.contains("PBMsgGuildMatchBidListRes has null"));
}

}  // namespace

// The activity world's tasks beyond the main and daily ones: at login the level awards (finished
// up to the role's level, running above it, the claimed one kept claimed) and the seven-day
// event's tasks with its day and times; a claim of either is granted for a finished task once and
// refused otherwise with the task codes, and every task notice keeps the event's fields so that
// the client never reads the event as closed; the event's dates stay while the clock moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mt = module_task;

class ActivityWorldTasks : public ::testing::Test {
protected:
    ActivityWorldTasks() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "activities").empty());
        activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities"));
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.level = 40;
        world->addAccount(me);
        client = worldtest::loggedIn(server.port(), "me");
        login = worldtest::await<mt::PBMsgTaskInfoNotify>(*client, mt::ID_TASK_INFO_NOTIFY).value_or(login);
    }
    // The statuses the notice gives, by task id.
    static std::map<int, int> statuses(const mt::PBMsgTaskInfoNotify& notice) {
        std::map<int, int> out;
        for (const auto& t : notice.task_list().task_info()) out[t.task_id()] = t.task_statu();
        return out;
    }
    void claim(int task) {
        mt::PBMsgCompleteTaskReq req;
        req.set_task_id(task);
        client->send(mt::ID_TASK_COMPLETE_REQ, req);
    }
    // Claims a task the world must grant and returns the notice that follows the reply.
    mt::PBMsgTaskInfoNotify granted(int task) {
        claim(task);
        EXPECT_TRUE(worldtest::await<mt::PBMsgCompleteTaskRes>(*client, mt::ID_TASK_COMPLETE_RES)) << task;
        return worldtest::await<mt::PBMsgTaskInfoNotify>(*client, mt::ID_TASK_INFO_NOTIFY)
            .value_or(mt::PBMsgTaskInfoNotify{});
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::ActivityWorld* activities = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
    mt::PBMsgTaskInfoNotify login;
};

TEST_F(ActivityWorldTasks, TheLoginNoticeHoldsTheLevelAwardsByLevelAndTheSevenDayEvent) {
    const mt::PBMsgTaskInfoNotify& notice = login;
    EXPECT_GT(notice.task_list().is_cover(), 0);
    const std::map<int, int> s = statuses(notice);
    // Level 40: the awards of 5 and 40 are finished, 45 and up run, the one of 3 stays claimed.
    EXPECT_EQ(s.at(3002), mt::TASK_COMPLATE);
    EXPECT_EQ(s.at(3004), mt::TASK_COMPLATE);
    EXPECT_EQ(s.at(3001), mt::TASK_ING);
    EXPECT_EQ(s.at(3003), mt::TASK_ING);
    EXPECT_EQ(s.at(3009), mt::TASK_END);
    // The seven-day tasks, of both kinds, and the event open on its second day.
    EXPECT_EQ(s.at(2201), mt::TASK_COMPLATE);
    EXPECT_EQ(s.at(2101), mt::TASK_END);
    int charge = 0, guide = 0;
    for (const auto& t : notice.task_list().task_info()) {
        charge += t.task_type() == mt::DAILY_CHARGE_TASK;
        guide += t.task_type() == mt::GUIDE_TASK;
    }
    EXPECT_GE(charge, 1);
    EXPECT_GE(guide, 2);
    EXPECT_EQ(notice.login_day(), 2);
    EXPECT_GT(notice.seven_remain_time(), 0);
    EXPECT_LT(notice.seven_begin_time(), notice.seven_end_time());
}

TEST_F(ActivityWorldTasks, FinishedTasksAreGrantedOnceAndTheRestRefusedWithoutChange) {
    const mt::PBMsgTaskInfoNotify seven = granted(2201);
    EXPECT_EQ(statuses(seven).at(2201), mt::TASK_END);
    // The claim's notice keeps the event open on the client.
    EXPECT_EQ(seven.login_day(), 2);
    EXPECT_GT(seven.seven_remain_time(), 0);
    EXPECT_EQ(statuses(granted(3002)).at(3002), mt::TASK_END);

    // Claimed just now, a seven-day task running, a level above the role's, claimed before, none.
    for (int task : {2201, 2202, 3001, 3009, 9999}) {
        claim(task);
        EXPECT_TRUE(client->waitFor(module_core::ID_ERR_CODE_NOTICE)) << task;
    }
    EXPECT_EQ(worldtest::refusalCodes(*world),
              (std::vector<std::int32_t>{err_code::ERR_TASK_ISCOMPLATED, err_code::ERR_TASK_UNCOMPLATE,
                                         err_code::ERR_TASK_UNCOMPLATE, err_code::ERR_TASK_ISCOMPLATED,
                                         err_code::ERR_TASK_NOTFOUND}));
    EXPECT_EQ(activities->claimedTasks("me"), (std::vector<std::int32_t>{2201, 3002}));
    const auto claims = activities->taskClaims();
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].account, "me");
    EXPECT_EQ(claims[1].taskId, 3002);
}

// A long-running sandbox keeps only the last task claims, numbered among all, so that a reader
// that follows the record goes on from where it stopped.
TEST_F(ActivityWorldTasks, ABoundedClaimRecordKeepsTheLastAndNumbersThemAmongAll) {
    std::vector<std::int32_t> finished;
    for (const auto& [task, status] : statuses(login))
        if (status == mt::TASK_COMPLATE) finished.push_back(task);
    ASSERT_GE(finished.size(), 3u);
    finished.resize(3);
    activities->keepTaskClaims(2);
    for (int task : finished) granted(task);

    auto ids = [](const std::vector<testserver::ActivityWorld::TaskClaim>& claims) {
        std::vector<std::int32_t> out;
        for (const auto& c : claims) out.push_back(c.taskId);
        return out;
    };
    const std::vector<std::int32_t> lastTwo{finished[1], finished[2]};
    EXPECT_EQ(ids(activities->taskClaims()), lastTwo);
    std::size_t from = 99;
    EXPECT_EQ(ids(activities->taskClaimsFrom(0, &from)), lastTwo);
    EXPECT_EQ(from, 1u);  // the first is gone
    EXPECT_EQ(ids(activities->taskClaimsFrom(2, &from)), (std::vector<std::int32_t>{finished[2]}));
    EXPECT_EQ(from, 2u);
    EXPECT_TRUE(activities->taskClaimsFrom(3, &from).empty());
    EXPECT_EQ(from, 3u);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

namespace {

// The seven-day event's dates are the event's own: a login at any time of the world's clock
// reads the same begin and end, and the time left runs down with the clock to 0.
TEST(ActivityWorldSevenDay, TheDatesStayAndTheTimeLeftRunsDownWithTheClock) {
    constexpr std::int64_t kStart = 1'700'000'000;
    std::atomic<std::int64_t> clockMs{0};
    testserver::WorldSettings settings;
    settings.serverTimeMs = static_cast<std::uint64_t>(kStart) * 1000;
    settings.clockMs = [&clockMs] { return clockMs.load(); };
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server, settings);
    ASSERT_TRUE(testserver::installWorlds(*world, "activities").empty());
    world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
    const std::int32_t left = testserver::ActivityWorldSettings{}.sevenDayLeft;

    const struct {
        std::int64_t at;  // seconds after the world's start
        std::int32_t remain;
    } logins[] = {{0, left}, {3600, left - 3600}, {2 * 86400 + 5, left - 2 * 86400 - 5}, {left, 0}, {left + 86400, 0}};
    for (const auto& c : logins) {
        clockMs = c.at * 1000;
        auto client = worldtest::loggedIn(server.port(), "me");
        auto notice = worldtest::await<mt::PBMsgTaskInfoNotify>(*client, mt::ID_TASK_INFO_NOTIFY);
        ASSERT_TRUE(notice) << c.at;
        EXPECT_EQ(notice->seven_begin_time(), kStart - 3600) << c.at;
        EXPECT_EQ(notice->seven_end_time(), kStart + left) << c.at;
        EXPECT_EQ(notice->seven_remain_time(), c.remain) << c.at;
    }
}

}  // namespace

// The glamour task pays its glamour with the claim; glamour enough for the next rank raises the
// role to it, and the task notice carries the new rank's salary record, so the client hears of
// the rise. A second claim is refused and brings no rank.
TEST_F(ActivityWorldTasks, TheGlamourTaskPaysItsGlamourAndItsRankComesWithTheNotice) {
    const auto& offered = login.task_list().task_info();
    auto task = std::find_if(offered.begin(), offered.end(), [](const auto& t) { return t.task_id() == 9; });
    ASSERT_NE(task, offered.end());
    EXPECT_EQ(task->task_statu(), mt::TASK_COMPLATE);
    ASSERT_EQ(task->reward().props_list_size(), 1);
    EXPECT_EQ(task->reward().props_list(0).props_info_id(), module_props::NUMERICAL_ATTRACTIVE);
    EXPECT_FALSE(login.has_government_salary()) << "the activity world alone names no rank at login";

    claim(9);
    ASSERT_TRUE(worldtest::await<mt::PBMsgCompleteTaskRes>(*client, mt::ID_TASK_COMPLETE_RES));
    auto paid = worldtest::await<module_core::PBMsgRoleNumericalValueNotify>(*client, module_core::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->numerical().attractive(), 100);
    EXPECT_EQ(paid->numerical().government_class_id(), 2);
    auto notice = worldtest::await<mt::PBMsgTaskInfoNotify>(*client, mt::ID_TASK_INFO_NOTIFY);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(notice->has_government_salary());
    EXPECT_EQ(notice->government_salary().government_class().lvl(), 2);
    EXPECT_EQ(statuses(*notice).at(9), mt::TASK_END);

    EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { claim(9); }), err_code::ERR_TASK_ISCOMPLATED);
    // A claim that pays no glamour names no rank either.
    const mt::PBMsgTaskInfoNotify other = granted(4);
    EXPECT_FALSE(other.has_government_salary());
}

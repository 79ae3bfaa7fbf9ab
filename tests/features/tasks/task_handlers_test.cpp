// The task replies from the test server through the real network client: a task notice writes
// only the seven-day values it carries, the first salary record is no rank-up, the claim reply
// shows the cached award and moves the active points, the box replies mark the box taken, and a
// claim refused as claimed already marks the task taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/seven_day_info.h"
#include "features/tasks/task_list.h"
#include "net/net_manager.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_task.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace {

using core::MsgID;

class TaskHandlers : public ::testing::Test {
protected:
    TaskHandlers() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        features::tasks::installTaskList();
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        for (int32_t id : {MsgID::TASK_LIST_REFRESH, MsgID::TASK_ACTIVE_AWARD_REFRESH, MsgID::TASK_COMPLETE}) {
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); }, nullptr,
                "test");
        }
        server.awaitConnection();
        EXPECT_TRUE(testserver::connectNetManager(server));
        net::NetManager::Instance().Update(0.25);
    }
    ~TaskHandlers() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }

    // Sends the frame and runs network updates until `id` has been posted once more.
    void deliver(protocol::MessageId frameId, const google::protobuf::Message& message, int32_t until) {
        const auto before = std::count(posted.begin(), posted.end(), until);
        server.send(frameId, message);
        net::NetManager& net = net::NetManager::Instance();
        for (int i = 0; i < 40 && std::count(posted.begin(), posted.end(), until) == before; ++i) {
            net.socket().waitReadable(50);
            net.Update(0.25);
        }
        ASSERT_GT(std::count(posted.begin(), posted.end(), until), before);
    }

    static module_task::PBTaskInfo task(int id, module_task::eTaskType type, module_task::eTaskStatu status) {
        module_task::PBTaskInfo info;
        info.set_task_id(id);
        info.set_task_type(type);
        info.set_task_statu(status);
        return info;
    }

    engine::World world;
    engine::LogCapture log;
    engine::Subscriptions subs;
    std::vector<int32_t> posted;
    testserver::TestServer server;
};

TEST_F(TaskHandlers, ANoticeWritesOnlyTheSevenDayValuesItCarries) {
    features::activities::SevenDayInfo& seven = features::activities::SevenDayInfo::Instance();
    module_task::PBMsgTaskInfoNotify opening;
    opening.set_login_day(2);
    opening.set_seven_begin_time(100);
    opening.set_seven_end_time(700);
    opening.set_seven_remain_time(5000);
    opening.mutable_task_list()->set_is_cover(1);
    *opening.mutable_task_list()->add_task_info() = task(71, module_task::GUIDE_TASK, module_task::TASK_ING);
    deliver(module_task::ID_TASK_INFO_NOTIFY, opening, MsgID::TASK_LIST_REFRESH);
    EXPECT_TRUE(seven.IsOpen());

    // A notice of tasks alone keeps the event running and its task as it was.
    module_task::PBMsgTaskInfoNotify tasksOnly;
    *tasksOnly.mutable_task_list()->add_task_info() = task(71, module_task::GUIDE_TASK, module_task::TASK_COMPLATE);
    deliver(module_task::ID_TASK_INFO_NOTIFY, tasksOnly, MsgID::TASK_LIST_REFRESH);
    EXPECT_EQ(seven.CurDay, 2);
    EXPECT_EQ(seven.leftTime, 5000);
    EXPECT_EQ(seven.endTime, 700);
    EXPECT_TRUE(seven.IsOpen());
    EXPECT_TRUE(seven.isDot()) << "the seven-day store follows the merged status";

    // The wire leaves values equal to 0 out, so a notice never carries a 0: a later time left
    // replaces the earlier one, and the role base of the next login writes all four.
    module_task::PBMsgTaskInfoNotify later;
    later.set_seven_remain_time(60);
    deliver(module_task::ID_TASK_INFO_NOTIFY, later, MsgID::TASK_LIST_REFRESH);
    EXPECT_EQ(seven.leftTime, 60);
    EXPECT_EQ(seven.CurDay, 2);
}

TEST_F(TaskHandlers, TheFirstSalaryRecordIsNoRankUpAndALaterLevelIs) {
    features::tasks::CachedTaskData& cache = features::tasks::CachedTaskData::Instance();
    module_task::PBMsgTaskInfoNotify first;
    first.mutable_government_salary()->mutable_government_class()->set_lvl(3);
    deliver(module_task::ID_TASK_INFO_NOTIFY, first, MsgID::TASK_LIST_REFRESH);
    EXPECT_FALSE(cache.governmentUp);
    ASSERT_TRUE(cache.governmentClassSalary.has_value());

    module_task::PBMsgTaskInfoNotify same = first;
    deliver(module_task::ID_TASK_INFO_NOTIFY, same, MsgID::TASK_LIST_REFRESH);
    EXPECT_FALSE(cache.governmentUp);
    module_task::PBMsgTaskInfoNotify up;
    up.mutable_government_salary()->mutable_government_class()->set_lvl(4);
    deliver(module_task::ID_TASK_INFO_NOTIFY, up, MsgID::TASK_LIST_REFRESH);
    EXPECT_TRUE(cache.governmentUp);
}

TEST_F(TaskHandlers, TheClaimMovesTheActivePointsAndTheBoxReplyMarksTheFirstBoxOfItsThreshold) {
    features::tasks::CachedTaskData& cache = features::tasks::CachedTaskData::Instance();
    // A box reply before any box list is an error and changes nothing.
    module_task::PBMsgObtainActiveAwardRes early;
    early.set_active_num(25);
    server.send(module_task::ID_TASK_ACTIVE_OBTAIN_AWARD_RES, early);
    for (int i = 0; i < 20 && !log.contains("Cached PBMsgTaskActiveAwardInfoRes data is error."); ++i) {
        net::NetManager::Instance().socket().waitReadable(50);
        net::NetManager::Instance().Update(0.25);
    }
    EXPECT_TRUE(log.contains("Cached PBMsgTaskActiveAwardInfoRes data is error."));
    EXPECT_EQ(cache.taskActiveAwardInfo, nullptr);

    module_task::PBMsgTaskActiveAwardInfoRes boxes;
    boxes.set_task_active_num(20);
    for (uint32_t at : {25u, 50u, 50u}) boxes.add_awards()->set_active_num(at);
    deliver(module_task::ID_TASK_ACTIVE_AWARD_INFO_RES, boxes, MsgID::TASK_ACTIVE_AWARD_REFRESH);
    ASSERT_NE(cache.taskActiveAwardInfo, nullptr);

    module_task::PBMsgCompleteTaskRes claimed;
    claimed.set_task_id(9);
    claimed.set_active_num(55);
    deliver(module_task::ID_TASK_COMPLETE_RES, claimed, MsgID::TASK_COMPLETE);
    EXPECT_EQ(cache.taskActiveAwardInfo->task_active_num(), 55u);
    // The same number again posts no box refresh.
    posted.clear();
    deliver(module_task::ID_TASK_COMPLETE_RES, claimed, MsgID::TASK_COMPLETE);
    EXPECT_EQ(posted, std::vector<int32_t>{MsgID::TASK_COMPLETE});

    module_task::PBMsgObtainActiveAwardRes obtained;
    obtained.set_active_num(50);
    deliver(module_task::ID_TASK_ACTIVE_OBTAIN_AWARD_RES, obtained, MsgID::TASK_ACTIVE_AWARD_REFRESH);
    const auto& awards = cache.taskActiveAwardInfo->awards();
    EXPECT_FALSE(awards[0].has_obtained());
    EXPECT_TRUE(awards[1].has_obtained());
    EXPECT_FALSE(awards[2].has_obtained()) << "only the first box of the threshold";
}

// A claim refused as claimed already (its first answer was lost, or the task was taken
// elsewhere) marks the cached task taken, so its row stops offering the claim; any other refusal
// leaves the task as it was.
TEST_F(TaskHandlers, AClaimRefusedAsClaimedAlreadyMarksTheTaskTaken) {
    struct Case {
        const char* name;
        int32_t code;
        module_task::eTaskStatu after;
    };
    const Case cases[] = {
        {"claimed already", err_code::ERR_TASK_ISCOMPLATED, module_task::TASK_END},
        {"not finished", err_code::ERR_TASK_UNCOMPLATE, module_task::TASK_COMPLATE},
        {"no such task", err_code::ERR_TASK_NOTFOUND, module_task::TASK_COMPLATE},
    };
    subs += core::MsgManager::Instance().subscribe(
        MsgID::ON_SERVER_ERROR, [this](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); }, nullptr,
        "test");
    features::tasks::CachedTaskData& cache = features::tasks::CachedTaskData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module_task::PBRoleTaskList tasks;
        tasks.set_is_cover(1);
        *tasks.add_task_info() = task(31, module_task::DAILY_TASK, module_task::TASK_COMPLATE);
        cache.RefreshRoleTaskList(&tasks);
        features::tasks::task_request::CompleteTaskReq(31);
        module_core::PBMsgCommonErrorCode refusal;
        refusal.set_err_code(c.code);
        posted.clear();
        deliver(module_core::ID_ERR_CODE_NOTICE, refusal, MsgID::ON_SERVER_ERROR);
        ASSERT_NE(cache.findTask(31), nullptr);
        EXPECT_EQ(cache.findTask(31)->task_statu(), c.after);
        EXPECT_EQ(std::count(posted.begin(), posted.end(), MsgID::TASK_LIST_REFRESH),
                  c.after == module_task::TASK_END ? 1 : 0);
    }
}

}  // namespace

// What the task cache answers beside its lists: the task button's badge (a complete role task
// shows it, the daily VIP task only while the VIP feature is open) and the activity registry's
// level-award cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/activities/active_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/tasks/task_icon.h"
#include "features/tasks/task_list.h"

namespace {

// One task record of a badge case. The braced initializers in the case table rely on this member
// order: id, type, status.
struct Task {
    int id;
    module_task::eTaskType type;
    module_task::eTaskStatu status;
};

// One row of the badge table: the tasks put in the cache, whether the VIP feature is open, and
// whether the badge must show. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct BadgeCase {
    std::string name;
    std::vector<Task> tasks;
    bool vipOpen;
    bool shown;
};

class TaskBadge : public ::testing::TestWithParam<BadgeCase> {
protected:
    TaskBadge() { engine::resetAllServices(); }
    ~TaskBadge() override { engine::resetAllServices(); }
    // As a member, the world is built before the constructor body resets the services and
    // destroyed after the destructor body has reset them again.
    engine::World world;
};

TEST_P(TaskBadge, FollowsTheCompleteRoleTasks) {
    const BadgeCase& c = GetParam();
    app::PlayerData::Instance().isVipOpen = c.vipOpen;
    module_task::PBRoleTaskList list;
    // A nonzero is_cover asks for a rebuild of the cache, not a merge into what it holds.
    list.set_is_cover(1);
    for (const Task& t : c.tasks) {
        module_task::PBTaskInfo* info = list.add_task_info();
        info->set_task_id(t.id);
        info->set_task_type(t.type);
        info->set_task_statu(t.status);
    }
    features::tasks::CachedTaskData::Instance().RefreshRoleTaskList(&list);

    engine::GameObject* go = engine::GameObject::create("ButtonTask");
    features::tasks::TaskIcon* icon = go->addComponent<features::tasks::TaskIcon>();
    icon->m_Badge = engine::GameObject::create("Badge");
    // The badge starts in the opposite state to the expected one, so a refresh that did nothing
    // would fail the check whichever way the case goes.
    icon->m_Badge->setActive(!c.shown);
    icon->RefreshTaskIcon();
    EXPECT_EQ(icon->m_Badge->activeSelf(), c.shown);
}

using module_task::ACTIEVEMENT_2_TASK;
using module_task::COMMON_TASK;
using module_task::DAILY_TASK;
using module_task::GUIDE_TASK;
using module_task::TASK_COMPLATE;
using module_task::TASK_END;
using module_task::TASK_ING;

// Task 9998 is complete in two cases, and vipOpen alone turns the result from hidden to shown.
// Daily task 1 shows the badge with VIP closed, so the flag gates 9998 and not daily tasks in
// general.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskBadge,
    ::testing::Values(
        BadgeCase{"NoTasks", {}, true, false},
        BadgeCase{"RunningAndClaimed", {{1, DAILY_TASK, TASK_ING}, {2, COMMON_TASK, TASK_END}},
                  true, false},
        BadgeCase{"CompleteMainTask", {{1, DAILY_TASK, TASK_ING}, {2, COMMON_TASK, TASK_COMPLATE}},
                  false, true},
        BadgeCase{"CompleteDailyTask", {{1, DAILY_TASK, TASK_COMPLATE}}, false, true},
        BadgeCase{"VipTaskWhileVipIsClosed", {{9998, DAILY_TASK, TASK_COMPLATE}}, false, false},
        BadgeCase{"VipTaskWhileVipIsOpen", {{9998, DAILY_TASK, TASK_COMPLATE}}, true, true},
        BadgeCase{"OnlyOtherKindsComplete",
                  {{3, ACTIEVEMENT_2_TASK, TASK_COMPLATE}, {4, GUIDE_TASK, TASK_COMPLATE}}, true,
                  false}),
    [](const ::testing::TestParamInfo<BadgeCase>& info) { return info.param.name; });

// Every test starts and ends on the layers' defaults.
class TaskBadgeIcon : public ::testing::Test {
protected:
    TaskBadgeIcon() { engine::resetAllServices(); }
    ~TaskBadgeIcon() override { engine::resetAllServices(); }
};

TEST_F(TaskBadgeIcon, WithoutItsBadgeSpriteItLogsAndChangesNothing) {
    engine::World world;
    // The capture starts before the component is added, so the count of 1 below covers adding it
    // as well as the refresh.
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::create("ButtonTask");
    features::tasks::TaskIcon* icon = go->addComponent<features::tasks::TaskIcon>();
    icon->RefreshTaskIcon();
    EXPECT_EQ(log.count("TaskIcon : _numBg is null."), 1);
}

// Besides the cell itself, the fixture records the id list of each ACTIVE_DATA_REFRESH message, so
// a test can check which steps post and in what order.
class LevelAwardCell : public ::testing::Test {
protected:
    LevelAwardCell() {
        engine::resetAllServices();
        app::PlayerData::Instance().level = 100;  // the level award's unlock level without tables
        subs += core::MsgManager::Instance().subscribe(
            core::MsgID::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
                // A message without a bundle is recorded as an empty list, so an unexpected post
                // still shows up in the final comparison.
                refreshes.push_back(bundle ? bundle->getValue<std::vector<int>>("RefreshIds")
                                           : std::vector<int>{});
            });
    }
    ~LevelAwardCell() override {
        // The callback captures `this` and writes to `refreshes`. That member is declared after
        // `subs` and so is destroyed before it, which is why the subscription is dropped here
        // first.
        subs.reset();
        engine::resetAllServices();
    }
    // Builds a task message of level awards. With cover 1 the cache is rebuilt from it, with cover
    // 0 it is merged in.
    static module_task::PBRoleTaskList levels(std::vector<std::pair<int, module_task::eTaskStatu>> tasks,
                                              int cover) {
        module_task::PBRoleTaskList list;
        list.set_is_cover(cover);
        for (auto [id, status] : tasks) {
            module_task::PBTaskInfo* info = list.add_task_info();
            info->set_task_id(id);
            info->set_task_type(ACTIEVEMENT_2_TASK);
            info->set_task_statu(status);
        }
        return list;
    }
    // The level-award cell is activity 27. In the steps below its red point equals the number of
    // awards complete but not yet claimed.
    static int red() { return features::activities::ActiveData::Instance().getActiveRedPoint(27); }
    // Null means there is no cell, so the tests assert on the pointer before they read its size.
    static const features::activities::ActiveData::LevelTasks* cellTasks() {
        return features::activities::ActiveData::Instance().getLevelTaskInfo();
    }
    engine::Subscriptions subs;
    std::vector<std::vector<int>> refreshes;
};

TEST_F(LevelAwardCell, FollowsTheLevelAwardsThroughRebuildsAndMerges) {
    features::tasks::CachedTaskData& cache = features::tasks::CachedTaskData::Instance();
    // A merge that brings an open level award makes the cell when there is none (before any
    // rebuild, or after every earlier award was claimed).
    auto early = levels({{4, TASK_COMPLATE}}, 0);
    cache.RefreshRoleTaskList(&early);
    ASSERT_NE(cellTasks(), nullptr);
    EXPECT_EQ(red(), 1);

    // Award 6 is already at TASK_END, so two of the three remain, and of those award 4 alone is
    // complete, giving a red point of 1.
    auto login = levels({{4, TASK_COMPLATE}, {5, TASK_ING}, {6, TASK_END}}, 1);
    cache.RefreshRoleTaskList(&login);
    ASSERT_NE(cellTasks(), nullptr);
    EXPECT_EQ(cellTasks()->size(), 2u) << "a finished level award is left out of a rebuild";
    EXPECT_EQ(red(), 1);

    // The merge names award 5 alone. Award 4 keeps its complete status from the rebuild, so the
    // red point goes from 1 to 2.
    auto done = levels({{5, TASK_COMPLATE}}, 0);
    cache.RefreshRoleTaskList(&done);
    EXPECT_EQ(red(), 2);

    // The activity list at login keeps the cell the task cache built.
    module_core::PBMsgActiveListNotify list;
    // The list names activity 40 and not 27, so a registry that simply took over the list would
    // lose the cell.
    list.add_active_list()->set_active_id(40);
    features::activities::ActiveData::Instance().setLoginList(list);
    EXPECT_EQ(red(), 2);

    auto claimed = levels({{4, TASK_END}, {5, TASK_END}}, 0);
    cache.RefreshRoleTaskList(&claimed);
    EXPECT_EQ(cellTasks(), nullptr) << "every level award claimed drops the cell";
    auto next = levels({{7, TASK_ING}}, 0);
    cache.RefreshRoleTaskList(&next);
    ASSERT_NE(cellTasks(), nullptr) << "a new open level award brings the page back";
    // Claimed awards 4 and 5 count again beside 7 once the cell is back, which makes 3: a merge
    // keeps finished awards, unlike a rebuild.
    EXPECT_EQ(cellTasks()->size(), 3u);

    // A rebuild without records still takes effect: it removes the cell and posts {27}, unlike the
    // empty merge after it.
    auto none = levels({}, 1);
    cache.RefreshRoleTaskList(&none);
    EXPECT_EQ(cellTasks(), nullptr);
    module_task::PBRoleTaskList empty;
    cache.RefreshRoleTaskList(&empty);  // a merge without records changes and posts nothing
        EXPECT_EQ(refreshes, (std::vector<std::vector<int>>{{27}, {27}, {27}, {40}, {27}, {27}, {27}}))
        << "the activity list names its own ids";
}

// Every test starts and ends on the layers' defaults.
class TaskIconTest : public ::testing::Test {
protected:
    TaskIconTest() { engine::resetAllServices(); }
    ~TaskIconTest() override { engine::resetAllServices(); }
};

TEST_F(TaskIconTest, TheBadgeFollowsACompleteTask) {
    engine::World world;
    engine::GameObject* go = engine::GameObject::create("Task");
    features::tasks::TaskIcon* icon = go->addComponent<features::tasks::TaskIcon>();
    icon->m_Badge = engine::GameObject::create("Badge");
    bool complete = true;
    // The slot's function is replaced, so no task cache is involved. The lambda refers to a local
    // variable and is valid just as long as this test body runs.
    features::tasks::TaskIcon::hasCompleteTask() = [&complete] { return complete; };
    icon->RefreshTaskIcon();
    EXPECT_TRUE(icon->m_Badge->activeSelf());
    complete = false;
    icon->RefreshTaskIcon();
    EXPECT_FALSE(icon->m_Badge->activeSelf());
}

}  // namespace

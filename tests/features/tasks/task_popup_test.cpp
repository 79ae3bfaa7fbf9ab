// The task popup's rules without a screen: which tasks each tab lists and counts (claimed tasks,
// the VIP task, tasks without a table row), the first tab, the clamped progress, the award slots
// without hero experience, and the active-point boxes' states, places and sprites.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/tasks/task_list.h"
#include "features/tasks/task_popup.h"
#include "core/language_util.h"

namespace {

using features::tasks::TaskActiveAward;
using features::tasks::TaskLists;
using module_task::TASK_COMPLATE;
using module_task::TASK_END;
using module_task::TASK_ING;

// Checks the popup's rules on plain data, without building the popup itself. Lists come from the
// task cache plus a table lookup passed in as a function, so `row` can stand in for the shipped
// table.
class TaskPopupRules : public ::testing::Test {
protected:
    TaskPopupRules() { engine::resetAllServices(); }
    ~TaskPopupRules() override { engine::resetAllServices(); }

    // Rebuilds the cache with role tasks of these ids and statuses.
    static void tasks(std::vector<std::pair<int, module_task::eTaskStatu>> list) {
        module_task::PBRoleTaskList all;
        // Rebuilding lets one test call this several times, as the first-tab cases do, without
        // tasks left over from the call before.
        all.set_is_cover(1);
        for (auto [id, status] : list) {
            module_task::PBTaskInfo* info = all.add_task_info();
            info->set_task_id(id);
            // All tasks are sent as daily, yet ids below 100 end up on the main tab: the tab is
            // chosen by the table row's type and not by the type in the message.
            info->set_task_type(module_task::DAILY_TASK);
            info->set_task_statu(status);
        }
        features::tasks::CachedTaskData::Instance().RefreshRoleTaskList(&all);
    }
    // The table: ids below 100 are main tasks, the rest daily; 55 has no row.
    static std::shared_ptr<const db_configs::task_config> row(int id) {
        // A null row stands for a task the table doesn't know. PrepareData must leave such a task
        // out of both the lists and the counts.
        if (id == 55) return nullptr;
        auto r = std::make_shared<db_configs::task_config>();
        r->set_taskid(id);
        r->set_tasktype(id < 100 ? 1 : 2);
        return r;
    }
    static std::vector<int> ids(const std::vector<features::tasks::TaskEntry>& list) {
        std::vector<int> out;
        for (const auto& e : list) out.push_back(e.info.task_id());
        return out;
    }
};

TEST_F(TaskPopupRules, TheTabsListOpenTasksWithARowFinishedFirstAndTheVipTaskOnlyWhileVipIsOpen) {
    // Task 8 is claimed and 55 has no row, so main keeps 3 and 7. Complete task 3 goes before
    // running task 7 although it has neither come first nor changed tab.
    tasks({{7, TASK_ING}, {3, TASK_COMPLATE}, {8, TASK_END}, {55, TASK_COMPLATE},
           {200, TASK_ING}, {9998, TASK_COMPLATE}, {150, TASK_COMPLATE}});
    TaskLists closed =
        TaskLists::PrepareData(features::tasks::CachedTaskData::Instance(), row, false);
    EXPECT_EQ(ids(closed.main), (std::vector<int>{3, 7}));
    EXPECT_EQ(ids(closed.daily), (std::vector<int>{150, 200}));
    EXPECT_EQ(closed.mainCount, 1);
    EXPECT_EQ(closed.dailyCount, 1);
    TaskLists open = TaskLists::PrepareData(features::tasks::CachedTaskData::Instance(), row, true);
    // With VIP open, 9998 joins the finished tasks and the count rises from 1 to 2. It was sent
    // before 150 but is listed after it, so the arrival order doesn't decide.
    EXPECT_EQ(ids(open.daily), (std::vector<int>{150, 9998, 200}));
    EXPECT_EQ(open.dailyCount, 2);
}

TEST_F(TaskPopupRules, AHeldSalaryHeadsTheDailyTabFinishedUntilCollected) {
    tasks({{150, TASK_COMPLATE}, {200, TASK_ING}});
    TaskLists none =
        TaskLists::PrepareData(features::tasks::CachedTaskData::Instance(), row, false);
    EXPECT_EQ(ids(none.daily), (std::vector<int>{150, 200})) << "no salary record, no salary entry";
    // is_get 0 means the salary can still be collected, 1 that it has been. The entry stays in the
    // list both times.
    for (int isGet : {0, 1}) {
        module_government::PBGovernmentClassSalary salary;
        salary.mutable_government_class()->set_lvl(3);
        salary.set_is_get(isGet);
        features::tasks::CachedTaskData::Instance().governmentClassSalary = salary;
        TaskLists lists =
            TaskLists::PrepareData(features::tasks::CachedTaskData::Instance(), row, false);
        ASSERT_EQ(lists.daily.size(), 3u) << isGet;
        // The salary stays in front even when collected and shown as TASK_ING, ahead of the
        // finished task 150, so it isn't sorted with the others.
        EXPECT_TRUE(lists.daily.front().governmentSalary);
        EXPECT_NE(lists.daily.front().config, nullptr) << "the entry has a row to draw";
        EXPECT_EQ(lists.daily.front().info.task_statu(), isGet == 0 ? TASK_COMPLATE : TASK_ING);
        // Task 150 always counts as one. An uncollected salary adds another, giving 2; a collected
        // one adds nothing.
        EXPECT_EQ(lists.dailyCount, isGet == 0 ? 2 : 1);
        EXPECT_TRUE(lists.main.empty());
    }
    features::tasks::CachedTaskData::Instance().governmentClassSalary.reset();
}

TEST_F(TaskPopupRules, TheSalaryEntrysClaimCollectsTheSalaryAndNoTask) {
    // The fixture has no world of its own, and this test needs one for the row objects it creates.
    engine::World world;
    // Each tuple holds the salary flag, the status, and the expected numbers of task claims and
    // salary collections. A salary at TASK_ING expects neither, so a click on a collected one does
    // nothing.
    for (auto [salary, status, claims, salaries] :
         {std::tuple{true, TASK_COMPLATE, 0, 1}, {true, TASK_ING, 0, 0}, {false, TASK_COMPLATE, 1, 0}}) {
        features::tasks::TaskEntry entry;
        entry.governmentSalary = salary;
        entry.info.set_task_id(salary ? 0 : 150);
        entry.info.set_task_statu(status);
        entry.config = row(150);
        auto* item = engine::GameObject::create("Row")->addComponent<features::tasks::TaskItem>();
        int claimed = 0, collected = 0;
        // Two separate callbacks with their own counters show which path a click takes, and that
        // it never takes both.
        item->SetTaskData(entry, [&](int) { ++claimed; });
        item->setSalaryClaim([&] { ++collected; });
        EXPECT_EQ(item->IsGovermentSalary(), salary);
        item->OnClickCompleteHandle();
        EXPECT_EQ(claimed, claims) << salary << " " << status;
        EXPECT_EQ(collected, salaries) << salary << " " << status;
    }
}

// The cases go down the order of preference: a finished daily task wins over a finished main one,
// a finished main task over a running daily one. With nothing finished, a daily task is enough for
// the daily tab; otherwise it is the main tab, also for an empty cache.
TEST_F(TaskPopupRules, TheFirstTabPrefersFinishedDailyThenFinishedMainThenAnyDaily) {
    struct Case {
        std::vector<std::pair<int, module_task::eTaskStatu>> tasks;
        TaskLists::TabIndex tab;
    };
    const std::vector<Case> cases = {
        {{{3, TASK_COMPLATE}, {150, TASK_COMPLATE}}, TaskLists::DailyTask},
        {{{3, TASK_COMPLATE}, {150, TASK_ING}}, TaskLists::MainTask},
        {{{3, TASK_ING}, {150, TASK_ING}}, TaskLists::DailyTask},
        {{{3, TASK_ING}}, TaskLists::MainTask},
        {{}, TaskLists::MainTask},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        tasks(cases[i].tasks);
        EXPECT_EQ(TaskLists::PrepareData(features::tasks::CachedTaskData::Instance(), row, true)
                      .firstTab(),
                  cases[i].tab)
            << "case " << i;
    }
}

TEST_F(TaskPopupRules, ProgressIsClampedAndHeroExperienceTakesNoAwardSlot) {
    // Progress past the goal is cut to it, so 7 of 5 reads 5/5, while 2 of 5 is left as it is.
    EXPECT_EQ(features::tasks::taskProgressText(7, 5), "[8b0101](5/5)[-]");
    EXPECT_EQ(features::tasks::taskProgressText(2, 5), "[8b0101](2/5)[-]");
    module_task::PBTaskInfo info;
    auto add = [&info](int type, int infoId) {
        module_props::PBPropsInfo* p = info.mutable_reward()->add_props_list();
        p->set_props_type(type);
        p->set_props_info_id(infoId);
    };
    // Hero experience takes the first of the two entries looked at and is then dropped. The third
    // entry doesn't move up to fill the gap, so one slot remains, with 40001.
    add(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_HERO_EXP);
    add(module_props::DROP_TYPE_PROPS, 40001);
    add(module_props::DROP_TYPE_PROPS, 40002);  // beyond the first two entries
    const auto slots = features::tasks::taskRewardSlots(info);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].props_info_id(), 40001);
}

TEST_F(TaskPopupRules, BoxesAreClaimableFromTheirThresholdAndSitByIt) {
    module_task::PBTaskActiveAward box;
    box.set_active_num(50);
    // The threshold is inclusive: 49 points leave a box of 50 locked and 50 open it. Once
    // obtained, the box is Taken whatever the points.
    EXPECT_EQ(TaskActiveAward::boxState(box, 49), TaskActiveAward::BoxState::Locked);
    EXPECT_EQ(TaskActiveAward::boxState(box, 50), TaskActiveAward::BoxState::Claimable);
    box.set_has_obtained(true);
    EXPECT_EQ(TaskActiveAward::boxState(box, 100), TaskActiveAward::BoxState::Taken);
    // Position grows in proportion to the threshold: 100 sits at 538, so 25 sits at a quarter of
    // that, 134.5. The bar fills as points over 100 and stops at 1.
    EXPECT_FLOAT_EQ(TaskActiveAward::boxX(25), 134.5f);
    EXPECT_FLOAT_EQ(TaskActiveAward::boxX(100), 538.f);
    EXPECT_FLOAT_EQ(TaskActiveAward::barFill(40), 0.4f);
    EXPECT_FLOAT_EQ(TaskActiveAward::barFill(130), 1.f);
    EXPECT_EQ(TaskActiveAward::boxSprite(1, false), "icon_baoxiang_silve");
    EXPECT_EQ(TaskActiveAward::boxSprite(3, true), "icon_baoxiang_gold_open");
    EXPECT_EQ(TaskActiveAward::boxSprite(4, false), "") << "a fifth box keeps the template's sprite";
}

}  // namespace

namespace {

TEST_F(TaskPopupRules, TheEmptyDailyTextPointsAtABoxStillToTake) {
    // The text is put together from these four entries, so they must be loaded before the first
    // call.
    ASSERT_TRUE(core::LanguageUtil::Init(
        "Task_Daily_Empty_P1 = All done\nTask_Daily_Empty_P2 = open a box\nCommon_Cn_Comma = ,\nCommon_Cn_Period = .\n"));
    const std::string boxHint = "open a box";
    module_task::PBMsgTaskActiveAwardInfoRes boxes;
    boxes.add_awards()->set_has_obtained(true);
    EXPECT_EQ(features::tasks::taskDailyEmptyText(&boxes).find(boxHint), std::string::npos)
        << "every box taken";
    // One box taken and one not: a single box still to take is enough to bring the hint back.
    boxes.add_awards()->set_has_obtained(false);
    EXPECT_NE(features::tasks::taskDailyEmptyText(&boxes).find(boxHint), std::string::npos);
    // With the hint, the comma entry joins the two parts and no period follows. Without it, the
    // first part ends with the period entry.
    EXPECT_EQ(features::tasks::taskDailyEmptyText(&boxes), "All done,open a box");
    EXPECT_EQ(features::tasks::taskDailyEmptyText(nullptr), "All done.") << "no box list yet";
}

}  // namespace

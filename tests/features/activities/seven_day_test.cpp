// The seven-day event's views over a seven-day table: the day strip against the login day, the
// day statuses, a tab for every non-empty list (also after an empty one), the tab to open on,
// and the rows' statuses and order with time left and with none.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "engine/services.h"
#include "features/activities/seven_day_info.h"
#include "features/activities/task_day_config.h"

namespace {

using features::activities::SevenDayInfo;
using features::activities::TaskDayConfig;
using DayStatus = features::activities::UIIconChangeData::Status;
using RowStatus = features::activities::UIMatrixListItemData::Status;
using module_task::TASK_COMPLATE;
using module_task::TASK_END;
using module_task::TASK_ING;

// Feeds SevenDayInfo with a table held in the fixture, so a test can change a day by editing
// `days` and read the result from the views at once.
class SevenDayViews : public ::testing::Test {
protected:
    // Seven days; day d lists tasks 10d+1, 10d+2 (list 0) and 10d+3 (list 2); list 1 is empty.
    SevenDayViews() {
        engine::resetAllServices();
        for (int d = 1; d <= 7; ++d) {
            db_configs::task_day_config row;
            row.set_dayid(d);
            row.add_taskids1(10 * d + 1);
            row.add_taskids1(10 * d + 2);
            row.set_tasktitle1("First");
            row.set_tasktitle2("Empty");
            row.add_taskids3(10 * d + 3);
            row.set_tasktitle3("Third");
            days[d] = TaskDayConfig::convert(row);
        }
        SevenDayInfo& info = SevenDayInfo::Instance();
        // The lambda returns a pointer into `days` and null for a day that is not there. It
        // captures the fixture, so the map has to live as long as the views are used; the
        // destructor resets the services before the map is destroyed.
        info.tables.day = [this](int d) -> const TaskDayConfig::TaskDayData* {
            auto it = days.find(d);
            return it == days.end() ? nullptr : &it->second;
        };
        info.tables.dayCount = [this] { return static_cast<int>(days.size()); };
        // Makes a task row for whatever id is asked for. A task missing from the views is thus
        // missing because no record of it was sent, not because the task table lacks it.
        info.tables.task = [](int id) {
            auto row = std::make_shared<db_configs::task_config>();
            row->set_taskid(id);
            row->set_desc("task " + std::to_string(id));
            return row;
        };
        // Time left makes a running task a Goto row. The last test sets this to 0, which turns the
        // same rows into NotTake.
        info.leftTime = 3600;
    }
    ~SevenDayViews() override { engine::resetAllServices(); }

    // Hands over a new set of task records. Earlier records do not carry over, so a task left out
    // of the list counts as never sent. The progress is 7 of 5 on purpose, above the needed value.
    static void tasks(std::vector<std::pair<int, module_task::eTaskStatu>> list) {
        std::vector<module_task::PBTaskInfo> infos;
        for (auto [id, status] : list) {
            module_task::PBTaskInfo t;
            t.set_task_id(id);
            t.set_task_type(module_task::GUIDE_TASK);
            t.set_task_statu(status);
            t.set_cur_value(7);
            t.set_need_value(5);
            infos.push_back(t);
        }
        SevenDayInfo::Instance().InitDataList(infos);
    }

    std::map<int, TaskDayConfig::TaskDayData> days;
};

TEST_F(SevenDayViews, DaysOpenUpToTheLoginDay) {
    // The pairs are the login day and the number of open days: none at day 0, three at day 3, and
    // seven at day 9, since the strip has no more days than the table.
    for (auto [curDay, enabled] : {std::pair{0, 0}, {3, 3}, {9, 7}}) {
        SevenDayInfo::Instance().CurDay = curDay;
        const auto strip = SevenDayInfo::Instance().getTaskDayData();
        ASSERT_EQ(strip.size(), 7u);
        int on = 0;
        for (const auto& d : strip) {
            on += d.enable;
            if (!d.enable) {
                EXPECT_EQ(d.status, DayStatus::NotFinished);
            }
        }
        EXPECT_EQ(on, enabled) << curDay;
    }
}

// Day 1 owns the tasks 11, 12 and 13 across two lists, and its status is taken over both lists
// together.
TEST_F(SevenDayViews, ADayIsDotAtACompleteTaskAndFinishedOnlyWithEveryTaskClaimed) {
    struct Case {
        std::vector<std::pair<int, module_task::eTaskStatu>> tasks;
        DayStatus want;
    };
    // In the first case one complete task outweighs two claimed ones. In the third, task 12 would
    // still count as claimed from the case before if the records were merged instead of replaced.
    const std::vector<Case> cases = {
        {{{11, TASK_END}, {12, TASK_END}, {13, TASK_COMPLATE}}, DayStatus::Dot},
        {{{11, TASK_END}, {12, TASK_END}, {13, TASK_END}}, DayStatus::Finished},
        {{{11, TASK_END}, {13, TASK_END}}, DayStatus::NotFinished},  // 12 never sent
        {{{11, TASK_ING}}, DayStatus::NotFinished},
        {{}, DayStatus::NotFinished},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        tasks(cases[i].tasks);
        EXPECT_EQ(SevenDayInfo::Instance().getDayStatus(1), cases[i].want) << "case " << i;
    }
    EXPECT_EQ(SevenDayInfo::Instance().getDayStatus(99), DayStatus::NotFinished) << "a day the table lacks";
}

TEST_F(SevenDayViews, AListAfterAnEmptyOneHasItsTabAndTheTabOpensOnAClaimableList) {
    tasks({{11, TASK_ING}, {12, TASK_ING}, {13, TASK_COMPLATE}});
    SevenDayInfo& info = SevenDayInfo::Instance();
    const auto tabs = info.getTabData(1);
    ASSERT_EQ(tabs.size(), 2u);
    // The tabs skip the empty list 1, so a tab's position and its list number differ: tab 1 stands
    // for list 2.
    EXPECT_EQ(tabs[0].list, 0);
    EXPECT_EQ(tabs[1].list, 2);
    EXPECT_EQ(tabs[1].title, "Third");
    EXPECT_FALSE(tabs[0].dot);
    EXPECT_TRUE(tabs[1].dot);
    EXPECT_EQ(info.getActiveTabIndex(1), 1);
    // Rows are asked for by the tab's list number. Passing the tab position 1 here would name the
    // empty list and give no rows.
    ASSERT_EQ(info.GetListItemData(tabs[1].list, 1).size(), 1u);
    EXPECT_EQ(info.GetListItemData(tabs[1].list, 1)[0].useData, 13);

    tasks({{11, TASK_ING}, {12, TASK_ING}, {13, TASK_ING}});
    EXPECT_EQ(info.getActiveTabIndex(1), 1) << "no dot: the last tab";
    // A default table row has no task ids, so the day loses its tabs although the records of its
    // tasks are still held.
    days[1] = TaskDayConfig::convert(db_configs::task_day_config{});
    EXPECT_TRUE(info.getTabData(1).empty());
    EXPECT_EQ(info.getActiveTabIndex(1), -1) << "no tab at all";
    EXPECT_TRUE(info.GetListItemData(0, 1).empty());
}

TEST_F(SevenDayViews, RowsSortByStatusThenIdAndRunningTasksCloseWithTheTime) {
    // The ids are put in mixed order so that the sort has work to do, and 16 is added without a
    // record to show that it gets no row.
    days[1].dayInfo[0].taskIds = {15, 14, 13, 12, 11, 16};
    tasks({{11, TASK_END}, {12, TASK_ING}, {13, TASK_COMPLATE}, {14, TASK_ING}, {15, TASK_COMPLATE}});
    SevenDayInfo& info = SevenDayInfo::Instance();
    // Asks for the rows anew at each call, so the second use sees the changed leftTime.
    auto order = [&] {
        std::vector<std::pair<int, RowStatus>> out;
        for (const auto& r : info.GetListItemData(0, 1)) out.emplace_back(r.useData, r.status);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<std::pair<int, RowStatus>>{{13, RowStatus::CanTake}, {15, RowStatus::CanTake},
                                                               {12, RowStatus::Goto}, {14, RowStatus::Goto},
                                                               {11, RowStatus::BeTaked}}))
        << "16 has no record";
    const auto rows = info.GetListItemData(0, 1);
    // The index is the place after sorting: task 13 stands fourth in the reversed part of the
    // table list but gets index 0.
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[4].index, 4);
    EXPECT_EQ(rows[0].itemNotify, "7/5") << "not clamped";
    EXPECT_EQ(rows[0].titleName, "task 13");
    // With no time left, 12 and 14 change from Goto to NotTake and sort behind the claimed 11. The
    // claimable rows 13 and 15 keep both status and place.
    info.leftTime = 0;
    EXPECT_EQ(order(), (std::vector<std::pair<int, RowStatus>>{{13, RowStatus::CanTake}, {15, RowStatus::CanTake},
                                                               {11, RowStatus::BeTaked}, {12, RowStatus::NotTake},
                                                               {14, RowStatus::NotTake}}));
}

}  // namespace

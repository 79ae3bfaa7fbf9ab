// The task popup ("panels/TaskPopup"): the main and daily tasks on two tabs, each row with its
// title, description, progress, up to two awards and one button (go to the feature, or claim a
// finished task), and on the daily tab the active-point boxes. It fills from the task cache when
// it opens and again on every task-list refresh. Claims go through one pending-request guard
// each (tasks, boxes), so a double tap sends one claim and a refusal never blocks the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "core/msg_id.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class task_config;
}
namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui

namespace features::tasks {

class CachedTaskData;

// A listed task: its cached record and its table row.
struct TaskEntry {
    module_task::PBTaskInfo info;
    std::shared_ptr<const db_configs::task_config> config;
    // The official rank's salary, listed among the daily tasks while a salary record is held.
    bool governmentSalary = false;
};

// What the two tabs list, from the cache.
struct TaskLists {
    enum TabIndex { None = 0, MainTask = 1, DailyTask = 2 };
    std::vector<TaskEntry> main;
    std::vector<TaskEntry> daily;
    int mainCount = 0;   // finished main tasks
    int dailyCount = 0;  // finished daily tasks

    using ConfigLookup = std::function<std::shared_ptr<const db_configs::task_config>(int taskId)>;
    // The role tasks in cache order: claimed tasks, the daily VIP task while VIP is closed and
    // tasks without a table row are left out; table type 1 is a main task, any other daily.
    // Each tab is sorted (finished first, then by id). A held salary record adds the salary
    // entry at the head of the daily tab, finished while the salary is still to collect.
    static TaskLists PrepareData(const CachedTaskData& cache, const ConfigLookup& config, bool vipOpen);
    // The first tab when none was asked for: daily with a finished task, main with one, daily
    // with any task, else main.
    TabIndex firstTab() const;
};

// The progress text: the current value clamped to the need, in the dark red span.
std::string taskProgressText(int current, int need);
// The first two award entries, hero experience left out.
std::vector<module_props::PBPropsInfo> taskRewardSlots(const module_task::PBTaskInfo& info);

// The daily tab's text when it lists no task: it points at a box still to take, if any.
std::string taskDailyEmptyText(const module_task::PBMsgTaskActiveAwardInfoRes* boxes);

// The go button's way to the feature the task is done in, by the row's link type and
// parameter; every case closes the popup after.
void runTaskLink(int linkType, int param);

// One row of the popup.
class TaskItem : public core::MonoBase {
public:
    // Fills the row; the claim runs through `claim`. No table row: logged, nothing shown.
    void SetTaskData(const TaskEntry& entry, std::function<void(int taskId)> claim);
    void OnClickHandle();
    void OnClickCompleteHandle();
    int taskId() const { return m_entry.info.task_id(); }
    // The salary entry: its claim collects the salary, its go button shows the rank overview.
    bool IsGovermentSalary() const { return m_entry.governmentSalary; }
    void setSalaryClaim(std::function<void()> claim) { m_claimSalary = std::move(claim); }

private:
    gui::UILabel* label(const char* path);
    engine::GameObject* child(const char* path);
    void Status(module_task::eTaskStatu status);

    TaskEntry m_entry;
    std::function<void(int)> m_claim;
    std::function<void()> m_claimSalary;
    engine::Subscriptions m_subs;
};

// The active-point boxes on the daily tab: the bar out of 100 and up to four boxes at
// 5.38 x their threshold; a claimable box glows and claims, a taken one shows open and does
// nothing, a locked one opens the award preview.
class TaskActiveAward {
public:
    static constexpr float kBoxFactor = 5.38f;
    static constexpr int kMaxBoxes = 4;
    enum class BoxState { Locked, Claimable, Taken };
    // Claimable once the total reaches the threshold (unsigned, as the server sends them).
    static BoxState boxState(const module_task::PBTaskActiveAward& box, uint32_t total);
    static float boxX(uint32_t threshold) { return kBoxFactor * static_cast<float>(threshold); }
    // The box sprite of box i ("_open" once taken); none beyond the fourth.
    static std::string boxSprite(int index, bool taken);
    // The bar's fill, full from 100.
    static float barFill(uint32_t total) { return total >= 100 ? 1.f : static_cast<float>(total) / 100.f; }
};

class TaskPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/TaskPopup";
    // Opens the popup; "tabIndex" (1 main, 2 daily) chooses the first tab.
    static void ShowPanel(core::BundlePtr bundle = nullptr);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetTabIndex(TaskLists::TabIndex tab);
    TaskLists::TabIndex tabIndex() const { return mTabIndex; }
    const std::vector<engine::Ref<TaskItem>>& rows() const { return mRows; }
    // The claims of the page.
    void claimTask(int taskId);
    void claimBox(uint32_t activeNum);
    void claimSalary();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void RefreshContent();
    void buildRows();
    void refreshBoxes();
    void onBox(int index);
    bool dailyUnlocked() const;
    void close();

    engine::Ref<gui::UIButton> m_tabMain, m_tabDaily, m_close;
    engine::Ref<engine::GameObject> m_taskProto, m_mainPage, m_dailyPage, m_mainRoot, m_dailyRoot,
        m_mainDot, m_dailyDot, m_emptyView, m_boxRoot;
    engine::Ref<gui::UILabel> m_activeLabel, m_resetLabel;
    engine::Ref<gui::UISprite> m_activeBar;

    TaskLists mLists;
    TaskLists::TabIndex mTabIndex = TaskLists::None;
    TaskLists::TabIndex mInitTabIndex = TaskLists::None;
    bool mInited = false;
    std::vector<engine::Ref<TaskItem>> mRows;
    net::PendingRequest m_claimGuard{{core::MsgID::TASK_COMPLETE}, 10, "task claim"};
    net::PendingRequest m_boxGuard{{core::MsgID::TASK_ACTIVE_AWARD_REFRESH}, 10, "task box claim"};
    // The salary reply posts nothing: the task notice that follows it refreshes the list.
    net::PendingRequest m_salaryGuard{{core::MsgID::TASK_LIST_REFRESH}, 10, "salary claim"};
};

// The award preview ("panels/TaskActiveAwardPopup"): the items of "award" (a box) in a row, the
// "talk" text, and the taken mark when "gotten" is set.
class TaskActiveAwardPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/TaskActiveAwardPopup";
    static constexpr float kItemInterval = 140;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);
    const std::vector<module_props::PBPropsInfo>& items() const { return mItems; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    engine::Ref<engine::GameObject> m_itemRoot, m_gotten, m_mask;
    engine::Ref<gui::UILabel> m_talk;
    engine::Ref<gui::UIButton> m_close;
    std::vector<module_props::PBPropsInfo> mItems;
    std::string mTalk;
    bool mGotten = false;
    bool mBuilt = false;
};

}  // namespace features::tasks

/*
 * Shows the role's tasks in a main and a daily tab, with the daily tab's award boxes, and sends
 * the claims. On a refresh TaskPopup filters and sorts the shared task cache into TaskLists,
 * settles the tab and builds one TaskItem row per entry; a row either follows its task's link or
 * hands the claim back to the popup, which sends the request. The cache is only read here, so a
 * claim shows once a refresh message brings the popup back to it. A locked box opens
 * TaskActiveAwardPopup, which works from the copy of the award in its bundle.
 */
#include "features/tasks/task_popup.h"

#include <algorithm>
#include <array>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "features/activities/active_battle_request.h"
#include "features/activities/task_config.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/tasks/task_list.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::tasks {

namespace {

// Local y step between rows: row 0 sits at 0, row 1 at -158, row 2 at -316.
constexpr float kRowStride = -158;
// The task type of the main tab; a role task of another type goes to the daily tab.
constexpr int kMainTableType = 1;
constexpr int kFirstGuideTask = 1001;
// The guide trigger a finished first main task fires (task_pre_complete).
constexpr int kTaskPreCompleteTrigger = 105;
// The task id is appended, so task 1001 has the key task_item_btn_complete_1001.
constexpr const char* kCompleteButtonKey = "task_item_btn_complete_";
// The official rank overview, which the salary entry's go button shows.
constexpr const char* kGovernmentPopup = "panels/GovernmentPopup";

// Without the unlock table the default level applies, so callers always have a number to compare
// the player's level with.
int openLevelOf(const std::string& key) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return table ? table->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

// Puts claimable tasks first and orders each group by ascending id: 3 running, 5 running and 9
// complete become 9, 3, 5.
bool byStatusThenId(const TaskEntry& a, const TaskEntry& b) {
    const bool aDone = a.info.task_statu() == module_task::TASK_COMPLATE;
    const bool bDone = b.info.task_statu() == module_task::TASK_COMPLATE;
    if (aDone != bDone) return aDone;
    return a.info.task_id() < b.info.task_id();
}

// Starts a bundle with one integer; a caller that needs more keys sets them on the result.
core::BundlePtr bundleWith(const char* key, int value) {
    auto bundle = core::Bundle::create();
    bundle->setValue(key, value);
    return bundle;
}

// The guild buttons: below the guild's level a toast says from which level it opens.
void guildEntry(const char* entryName) {
    const int level = openLevelOf("GUILD_OPEN");
    // A player exactly at the opening level gets in; only a lower level gets the toast.
    if (app::PlayerData::Instance().level < level) {
        items::navToast(core::LanguageUtil::Get(
                            "Common_Unlock",
                            {std::to_string(level), core::LanguageUtil::Get("Module_Name_Guild")}),
                        1.5f);
        return;
    }
    items::navEnter(entryName);
}

// The features of link type 2, by parameter.
void openFeature(int param) {
    // A parameter without a case opens nothing, yet runTaskLink still closes the task popup
    // afterwards.
    switch (param) {
        case 1:
            items::navChangePanel("panels/HeDengPanel", bundleWith("battleType", 0));
            break;
        case 2:
            items::navChangePanel("panels/HeDengPanel", bundleWith("battleType", 1));
            break;
        case 3:
            items::navEnter(items::entry::Arena);
            break;
        case 4:
        case 21:
            items::navChangePanel("panels/SmithyPanel");
            break;
        case 5: {
            auto bundle = bundleWith("teamPos", 0);
            bundle->setValue("type", 1);
            items::navShowPopup("panels/HeroTeamPopup", bundle);
            break;
        }
        case 6:
            net::NetManager::Instance().GameRequest().RequestBuyMoneyInfo(1);
            break;
        case 7:
            // The shop opener is a replaceable service; while none is set, this link opens
            // nothing.
            if (const auto& shop = items::itemsServices().shopGetInfo) shop(1, 7);
            break;
        case 8:
            items::navEnter(items::entry::Plunder, bundleWith("item", 0));
            break;
        case 9:
            items::navEnter(items::entry::Kungfu);
            break;
        case 12:
            items::navEnter(items::entry::FaceChange);
            break;
        case 20:
            items::navEnter(items::entry::Palace);
            break;
        case 30:
        case 31:
        case 32:
        case 38: {
            static constexpr std::array<int, 4> kActivities = {3, 4, 24, 59};
            // Parameters 30, 31 and 32 become indexes 0, 1 and 2, and 38 takes the last one, so 31
            // opens activity 4 and 38 opens 59. A new parameter needs both a case and an index
            // inside the array.
            const int index = param == 38 ? 3 : param - 30;
            items::navShowPopup("panels/ActiveBattlePopup",
                                bundleWith("ActiveId", kActivities[index]));
            break;
        }
        case 33:
            items::navShowPopup("panels/friends/FriendsPopup");
            break;
        case 34:
            guildEntry(items::entry::GuildBuild);
            break;
        case 35:
            guildEntry(items::entry::Guild);
            break;
        default:
            break;
    }
}

}  // namespace

// Builds the lists from its arguments and copies each record into its entry, so the result stays
// valid when the cache is rebuilt. With an empty lookup only the salary entry can appear.
TaskLists TaskLists::PrepareData(const CachedTaskData& cache, const ConfigLookup& config, bool vipOpen) {
    TaskLists lists;
    for (int id : cache.roleTasks()) {
        const module_task::PBTaskInfo* info = cache.findTask(id);
        // An id whose record is gone and a task already ended get no row.
        if (!info || info->task_statu() == module_task::TASK_END) continue;
        // The same VIP condition as in the cache's check for complete role tasks, so that a hidden
        // VIP task raises no count here either.
        if (id == CachedTaskData::DIALY_VIP_TASK_ID && !vipOpen) continue;
        auto row = config ? config(id) : nullptr;
        // The config row supplies the title, the link and the tab, so a task without one cannot be
        // shown.
        if (!row) continue;
        const bool done = info->task_statu() == module_task::TASK_COMPLATE;
        if (row->tasktype() == kMainTableType) {
            lists.main.push_back({*info, row});
            // The counts cover claimable entries, not the list's length: three main tasks with one
            // complete give a mainCount of 1. The tab dots and firstTab depend on this.
            lists.mainCount += done ? 1 : 0;
        } else {
            lists.daily.push_back({*info, row});
            lists.dailyCount += done ? 1 : 0;
        }
    }
    // Sorting comes before the salary entry is added. Sorted along with the tasks, a salary
    // already taken would sink below every complete daily task.
    std::stable_sort(lists.main.begin(), lists.main.end(), byStatusThenId);
    std::stable_sort(lists.daily.begin(), lists.daily.end(), byStatusThenId);
    if (cache.governmentClassSalary) {
        TaskEntry salary;
        salary.governmentSalary = true;
        // The salary borrows the task statuses: due becomes complete and shows the claim button,
        // taken becomes running and shows the go button.
        const bool due = cache.governmentClassSalary->is_get() == 0;
        salary.info.set_task_statu(due ? module_task::TASK_COMPLATE : module_task::TASK_ING);
        // The salary has no row in the task table, so one is made up here; SetTaskData rejects an
        // entry without a config. Its link type stays unset, which is why the click handlers test
        // governmentSalary first.
        auto row = std::make_shared<db_configs::task_config>();
        row->set_tasktitle(core::LanguageUtil::Get("Task_Government_Salary"));
        row->set_desc(core::LanguageUtil::Get(due ? "Task_Government_Salary_Due" : "Task_Government_Salary_Taken"));
        salary.config = std::move(row);
        // Inserted at the front, the salary heads the daily list whatever its status.
        lists.daily.insert(lists.daily.begin(), std::move(salary));
        lists.dailyCount += due ? 1 : 0;
    }
    return lists;
}

// Something to claim decides first, daily before main; then a daily tab with any entries wins over
// main. With no daily claims and two main ones it picks main; with nothing to claim and three
// running daily tasks it picks daily. The player's level is not considered, so RefreshContent
// checks that afterwards.
TaskLists::TabIndex TaskLists::firstTab() const {
    if (dailyCount > 0) return DailyTask;
    if (mainCount > 0) return MainTask;
    if (!daily.empty()) return DailyTask;
    return MainTask;
}

// The current value is capped at the need, so 7 of 5 reads (5/5). The bracketed codes around the
// text set and end its colour.
std::string taskProgressText(int current, int need) {
    return "[8b0101](" + std::to_string(std::min(current, need)) + "/" + std::to_string(need) + ")[-]";
}

std::vector<module_props::PBPropsInfo> taskRewardSlots(const module_task::PBTaskInfo& info) {
    std::vector<module_props::PBPropsInfo> slots;
    const auto& list = info.reward().props_list();
    // Only the first two rewards are looked at, to match the row's two slots. Hero experience is
    // dropped without a replacement: hero experience, coins and an item give one slot, the coins.
    for (int i = 0; i < std::min(2, list.size()); ++i) {
        const module_props::PBPropsInfo& entry = list.Get(i);
        if (entry.props_type() == module_props::DROP_TYPE_NUMERICAL &&
            entry.props_info_id() == module_props::NUMERICAL_HERO_EXP)
            continue;
        slots.push_back(entry);
    }
    return slots;
}

// Navigation runs first, then the task popup closes, for an unknown link type as well.
void runTaskLink(int linkType, int param) {
    switch (linkType) {
        case 1:
        {
            // The braces end the bundle's scope before the next case; a jump past its
            // initialisation would not compile.
            auto bundle = bundleWith("battleId", param);
            bundle->setValue("clientParam", 1);  // the reply opens the battle information popup
            items::navEnter(items::entry::CampaignBattleInfo, bundle);
        }
            break;
        case 2:
            openFeature(param);
            break;
        case 3:
            items::navChangePanel("panels/HeDengPanel", bundleWith("stage_id", param));
            break;
        case 4:
            items::navChangePanel("panels/HeDengPanel");
            break;
        case 5:
            activities::active_request::ActiveEnterPanel(param);
            break;
        default:
            break;
    }
    ui::PanelManager::Instance().ClosePopup(TaskPopup::kPath);
}

// ---- the row ----

gui::UILabel* TaskItem::label(const char* path) {
    engine::GameObject* go = child(path);
    return go ? go->getComponent<gui::UILabel>() : nullptr;
}

// Gives null when the path does not exist, so a row prefab may lack a part; label passes that null
// on.
engine::GameObject* TaskItem::child(const char* path) {
    engine::Transform* t = cachedTransform()->find(path);
    return t ? t->gameObject() : nullptr;
}

void TaskItem::SetTaskData(const TaskEntry& entry, std::function<void(int)> claim) {
    // A rejected entry leaves the row's earlier data, texts and buttons as they were.
    if (!entry.config) {
        engine::Log::error("Current task data is error.");
        return;
    }
    // The row keeps its own copy, and the click handlers work from it rather than from the popup's
    // lists.
    m_entry = entry;
    m_claim = std::move(claim);
    if (gui::UILabel* title = label("Title")) title->setText(entry.config->tasktitle());
    if (gui::UILabel* desc = label("Desc")) desc->setText(entry.config->desc());
    // The salary has no progress values; without this case its row would read (0/0).
    if (gui::UILabel* progress = label("Progress"))
        progress->setText(entry.governmentSalary ? std::string()
                                                 : taskProgressText(entry.info.cur_value(), entry.info.need_value()));
    const std::vector<module_props::PBPropsInfo> slots = taskRewardSlots(entry.info);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* slot = child(i == 0 ? "Reward0" : "Reward1");
        // A row with one reward hides Reward1, and one without rewards hides both.
        ui::setShown(slot, i < static_cast<int>(slots.size()));
        if (!slot || i >= static_cast<int>(slots.size())) continue;
        if (gui::UILabel* count = slot->getComponent<gui::UILabel>())
            count->setText("x" + std::to_string(slots[static_cast<std::size_t>(i)].props_num()));
    }
    // The buttons are subscribed on the first call only; a second subscription would run the
    // handler twice for one click. The handlers read m_entry when clicked, so later data needs no
    // new subscription.
    if (m_subs.empty()) {
        engine::Ref<TaskItem> self(this);
        if (engine::GameObject* go = child("BtnGo"))
            m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
                [self](engine::GameObject&) { if (self) self->OnClickHandle(); }, this);
        if (engine::GameObject* done = child("BtnComplete"))
            m_subs += gui::UIEventListener::Get(*done)->subscribeClick(
                [self](engine::GameObject&) { if (self) self->OnClickCompleteHandle(); }, this);
    }
    // This has to follow the assignment of m_entry, because Status takes the task id for the
    // button key from there.
    Status(entry.info.task_statu());
}

// Running shows the go button, complete shows the claim button, and any other status hides both.
// PrepareData filters out ended tasks, so receiving one here is logged as an error.
void TaskItem::Status(module_task::eTaskStatu status) {
    ui::setShown(child("BtnGo"), status == module_task::TASK_ING);
    ui::setShown(child("BtnComplete"), status == module_task::TASK_COMPLATE);
    // A claimable task's button is where the guide points for that task.
    if (status == module_task::TASK_COMPLATE)
        if (engine::GameObject* done = child("BtnComplete"))
            ui::ButtonBase::Creat(done, kCompleteButtonKey + std::to_string(m_entry.info.task_id()));
    if (status == module_task::TASK_END) engine::Log::error("Task end.");
}

void TaskItem::OnClickHandle() {
    if (!m_entry.config) return;
    // The salary leads to the rank overview and leaves the task popup open, unlike the linked
    // tasks below.
    if (m_entry.governmentSalary) {
        ui::PanelManager::Instance().ShowPopup(kGovernmentPopup);
        return;
    }
    // Link type 0 leads nowhere: the button is hidden and runTaskLink then just closes the popup.
    if (m_entry.config->linktype() == 0) ui::setShown(child("BtnGo"), false);
    runTaskLink(m_entry.config->linktype(), m_entry.config->param());
}

void TaskItem::OnClickCompleteHandle() {
    // Only a task that is complete in the row's own copy may send a claim.
    if (m_entry.info.task_statu() != module_task::TASK_COMPLATE) return;
    // The salary has no task id, so it needs its own callback; the ordinary claim would send id 0.
    if (m_entry.governmentSalary) {
        if (m_claimSalary) m_claimSalary();
        return;
    }
    if (m_claim) m_claim(m_entry.info.task_id());
}

// ---- the boxes ----

TaskActiveAward::BoxState TaskActiveAward::boxState(const module_task::PBTaskActiveAward& box,
                                                    uint32_t total) {
    // A taken box stays taken whatever the points. Otherwise reaching the threshold is enough: a
    // box at 60 is locked with 59 points and claimable with 60.
    if (box.has_obtained()) return BoxState::Taken;
    return total >= box.active_num() ? BoxState::Claimable : BoxState::Locked;
}

std::string TaskActiveAward::boxSprite(int index, bool taken) {
    static constexpr std::array<const char*, kMaxBoxes> kNames = {
        "icon_baoxiang_copper", "icon_baoxiang_silve", "icon_baoxiang_goldGreen", "icon_baoxiang_gold"};
    // An index outside the four boxes gives an empty name instead of reading past the array. Index
    // 0 gives icon_baoxiang_copper, or icon_baoxiang_copper_open once taken.
    if (index < 0 || index >= kMaxBoxes) return {};
    return std::string(kNames[static_cast<std::size_t>(index)]) + (taken ? "_open" : "");
}

// ---- the popup ----

void TaskPopup::ShowPanel(core::BundlePtr bundle) {
    ui::PanelManager::Instance().ShowPopup(kPath, std::move(bundle));
}

void TaskPopup::bindWidgets() {
    m_tabMain = bind<gui::UIButton>("offset/TabMain");
    m_tabDaily = bind<gui::UIButton>("offset/TabDaily");
    m_close = bind<gui::UIButton>("offset/BtnClose");
    m_taskProto = bindObject("offset/TaskProto");
    m_mainPage = bindObject("offset/MainPage");
    m_dailyPage = bindObject("offset/DailyPage");
    m_mainRoot = bindObject("offset/MainPage/Root");
    m_dailyRoot = bindObject("offset/DailyPage/Root");
    m_mainDot = bindObject("offset/TabMain/Dot");
    m_dailyDot = bindObject("offset/TabDaily/Dot");
    m_emptyView = bindObject("offset/DailyPage/Empty");
    m_boxRoot = bindObject("offset/DailyPage/Active");
    m_activeLabel = bind<gui::UILabel>("offset/DailyPage/Active/Total");
    m_activeBar = bind<gui::UISprite>("offset/DailyPage/Active/Bar");
    m_resetLabel = bind<gui::UILabel>("offset/DailyPage/Active/Reset");
}

void TaskPopup::bindEvents() {
    onClick(m_tabMain.get(), [this] { SetTabIndex(TaskLists::MainTask); });
    onClick(m_tabDaily.get(), [this] { SetTabIndex(TaskLists::DailyTask); });
    onClick(m_close.get(), [this] { close(); });
    // Each click passes just the box's index; onBox looks up the award at that moment, so a new
    // reply needs no rebinding. Boxes the panel lacks are skipped.
    for (int i = 0; i < TaskActiveAward::kMaxBoxes; ++i) {
        if (!m_boxRoot) break;
        engine::Transform* box = m_boxRoot->transform().find("Box" + std::to_string(i));
        if (box) onClick(box->gameObject(), [this, i] { onBox(i); });
    }
    // The messages are kept apart because a box update need not rebuild the rows, while a task
    // update rebuilds the open tab.
    subscribe(core::MsgID::TASK_LIST_REFRESH, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(core::MsgID::TASK_ACTIVE_AWARD_REFRESH,
              [this](int32_t, const core::BundlePtr&) { refreshBoxes(); });
}

// The requested tab is only remembered here; the first RefreshContent applies it. A request for
// the daily tab below its level turns into the main tab.
void TaskPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("tabIndex")) {
        mInitTabIndex = static_cast<TaskLists::TabIndex>(bundle->getValue<int>("tabIndex"));
        if (mInitTabIndex == TaskLists::DailyTask && !dailyUnlocked()) mInitTabIndex = TaskLists::MainTask;
    }
    // The prototype serves as a template only: it stays hidden and buildRows activates the clones.
    ui::setShown(m_taskProto.get(), false);
    if (gui::UILabel* reset = m_resetLabel.get()) reset->setText(core::LanguageUtil::Get("Task_Reset"));
    // Asks for the current box state on opening; until the answer comes, the boxes show the cached
    // reply if there is one.
    task_request::TaskActiveAwardInfoReq();
}

bool TaskPopup::dailyUnlocked() const {
    return app::PlayerData::Instance().level >= openLevelOf("ModuleTaskDaily");
}

void TaskPopup::refresh() {
    // The cache holds the tasks already: the lists fill at once, and again on each refresh.
    RefreshContent();
}

void TaskPopup::RefreshContent() {
    auto table = config::ProtoManager::Instance().getProto<activities::TaskConfig>();
    // The lookup borrows the local table, which works because PrepareData calls it only before
    // returning. Without the table no task finds a config row.
    mLists = TaskLists::PrepareData(
        CachedTaskData::Instance(),
        [&table](int id) { return table ? table->getTaskConfigData(id) : nullptr; },
        app::PlayerData::Instance().isVipOpen);
    // This counts every daily row shown, the salary included: two daily tasks and the salary store
    // 3.
    app::PlayerData::Instance().hasDailyTask = static_cast<int>(mLists.daily.size());
    ui::setShown(m_mainDot.get(), mLists.mainCount > 0);
    ui::setShown(m_dailyDot.get(), mLists.dailyCount > 0);
    const bool unlocked = dailyUnlocked();
    if (m_tabDaily) ui::setShown(m_tabDaily->gameObject(), unlocked);
    TaskLists::TabIndex tab = mTabIndex;
    // The first refresh takes the requested tab or else firstTab; later ones keep the tab the
    // player has open.
    if (!mInited) {
        tab = mInitTabIndex != TaskLists::None ? mInitTabIndex : mLists.firstTab();
        mInited = true;
    }
    // firstTab can pick daily for a claimable daily task even though the player's level is too
    // low, so the choice is corrected here.
    if (tab == TaskLists::DailyTask && !unlocked) tab = TaskLists::MainTask;
    // SetTabIndex ignores the tab that is already current. Clearing the index first makes it
    // rebuild the rows from the new lists even when the tab stays the same.
    mTabIndex = TaskLists::None;
    SetTabIndex(tab);
}

void TaskPopup::SetTabIndex(TaskLists::TabIndex tab) {
    if (tab == TaskLists::None || tab == mTabIndex) return;
    // Must be set before buildRows, which reads it to choose the list and the root.
    mTabIndex = tab;
    ui::setShown(m_mainPage.get(), tab == TaskLists::MainTask);
    ui::setShown(m_dailyPage.get(), tab == TaskLists::DailyTask && dailyUnlocked());
    buildRows();
    if (tab == TaskLists::DailyTask) {
        refreshBoxes();
        // The salary counts as an entry, so the empty text appears only when there is no salary
        // row either.
        ui::setShown(m_emptyView.get(), mLists.daily.empty());
        if (m_emptyView)
            if (auto* intro = m_emptyView->getComponent<gui::UILabel>())
                intro->setText(taskDailyEmptyText(CachedTaskData::Instance().taskActiveAwardInfo.get()));
    }
}

// Any box not yet obtained counts as left, whether its threshold is reached or not. Without a
// reply from the server, or with every box taken, the text is the short sentence.
std::string taskDailyEmptyText(const module_task::PBMsgTaskActiveAwardInfoRes* boxes) {
    bool boxLeft = false;
    if (!boxes) {
        engine::Log::info("Blank");
    } else {
        for (const auto& box : boxes->awards()) boxLeft = boxLeft || !box.has_obtained();
    }
    // With a box still to take the text goes on to point at it.
    if (boxLeft)
        return core::LanguageUtil::Get("Task_Daily_Empty_P1") + core::LanguageUtil::Get("Common_Cn_Comma") +
               core::LanguageUtil::Get("Task_Daily_Empty_P2");
    return core::LanguageUtil::Get("Task_Daily_Empty_P1") + core::LanguageUtil::Get("Common_Cn_Period");
}

void TaskPopup::buildRows() {
    // The rows of the previous build go first, including those of the other tab, so rows exist for
    // one tab at a time.
    for (const auto& row : mRows)
        if (row) engine::destroyNow(row->gameObject());
    mRows.clear();
    const bool main = mTabIndex == TaskLists::MainTask;
    engine::GameObject* root = main ? m_mainRoot.get() : m_dailyRoot.get();
    // Without a root or a prototype the tab stays empty, as the old rows are already gone.
    if (!root || !m_taskProto) return;
    const std::vector<TaskEntry>& list = main ? mLists.main : mLists.daily;
    // The row callbacks hold this reference and test it, so a claim arriving after the popup is
    // gone does nothing.
    engine::Ref<TaskPopup> self(this);
    bool firstTaskDone = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* clone = engine::instantiate(*m_taskProto, root);
        // The salary has no task id and therefore gets a fixed name.
        clone->setName(list[i].governmentSalary ? std::string("TaskSalary")
                                                : "Task" + std::to_string(list[i].info.task_id()));
        clone->setActive(true);
        clone->transform().setLocalScale({1, 1, 1});
        clone->transform().setLocalPosition({0, kRowStride * static_cast<float>(i), 0});
        TaskItem* item = clone->getComponent<TaskItem>();
        // The prototype may already carry the component; adding another would leave two on one
        // row.
        if (!item) item = clone->addComponent<TaskItem>();
        item->SetTaskData(list[i], [self](int id) { if (self) self->claimTask(id); });
        // Every row receives the salary callback, but only the salary's row calls it.
        item->setSalaryClaim([self] { if (self) self->claimSalary(); });
        mRows.emplace_back(item);
        if (main && list[i].info.task_id() == kFirstGuideTask &&
            list[i].info.task_statu() == module_task::TASK_COMPLATE)
            firstTaskDone = true;
    }
    // The guide waiting for the first main task to be claimable starts from here, once a build.
    if (firstTaskDone) {
        // Sent after the loop, when the row of task 1001 exists and its claim button already has
        // the key the guide points at.
        core::BundlePtr trigger = core::Bundle::create();
        trigger->setValue("trigger", kTaskPreCompleteTrigger);
        trigger->setValue("list", std::vector<int>{kFirstGuideTask});
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
    }
}

// Tasks, the salary and the boxes are each sent through a guard of their own. The row is not
// changed here; it follows the cache at the next list refresh.
void TaskPopup::claimTask(int taskId) {
    m_claimGuard.send([taskId] { task_request::CompleteTaskReq(taskId); });
}

void TaskPopup::claimSalary() {
    m_salaryGuard.send([] { task_request::GetGovernmentClassSalary(); });
}

// The box is named by its point threshold, not by its index in the row.
void TaskPopup::claimBox(uint32_t activeNum) {
    m_boxGuard.send([activeNum] { task_request::TaskObtainActiveAwardReq(activeNum); });
}

void TaskPopup::refreshBoxes() {
    const auto& info = CachedTaskData::Instance().taskActiveAwardInfo;
    // Before the first reply the boxes stay as they are; the refresh message brings the popup back
    // here.
    if (!info) return;
    const uint32_t total = info->task_active_num();
    if (gui::UILabel* label = m_activeLabel.get())
        label->setText(core::LanguageUtil::Get("Task_Activity", {std::to_string(total)}));
    if (gui::UISprite* bar = m_activeBar.get()) bar->setFillAmount(TaskActiveAward::barFill(total));
    if (!m_boxRoot) return;
    const int count = info->awards_size();
    // Further awards are logged and not drawn: with five awards the first four appear.
    if (count > TaskActiveAward::kMaxBoxes)
        engine::Log::error("TaskActiveAward : at most four boxes are supported");
    for (int i = 0; i < TaskActiveAward::kMaxBoxes; ++i) {
        engine::Transform* box = m_boxRoot->transform().find("Box" + std::to_string(i));
        if (!box) continue;
        // With three awards Box3 is hidden, and it returns when a later reply has four.
        ui::setShown(box->gameObject(), i < count);
        if (i >= count) continue;
        const module_task::PBTaskActiveAward& award = info->awards(i);
        const TaskActiveAward::BoxState state = TaskActiveAward::boxState(award, total);
        // Only x follows the box's threshold; the height and depth set in the panel are kept.
        engine::Vec3 at = box->localPosition();
        at.x = TaskActiveAward::boxX(award.active_num());
        box->setLocalPosition(at);
        if (auto* sprite = box->gameObject()->getComponent<gui::UISprite>()) {
            // The name is set before the picture is read, so that the width follows the new
            // picture: one 80 wide and 100 high in a sprite 50 high gives a width of 40.
            sprite->setSpriteName(TaskActiveAward::boxSprite(i, state == TaskActiveAward::BoxState::Taken));
            // The open and closed pictures differ in shape: the height stays, the width follows.
            if (const gui::UISpriteData* picture = sprite->sprite(); picture && picture->height > 0)
                sprite->setWidth(static_cast<int>(static_cast<double>(picture->width) * sprite->height() / picture->height));
        }
        if (engine::Transform* num = box->find("Num"))
            if (auto* label = num->gameObject()->getComponent<gui::UILabel>())
                label->setText(std::to_string(award.active_num()));
        if (engine::Transform* glow = box->find("Glow"))
            ui::setShown(glow->gameObject(), state == TaskActiveAward::BoxState::Claimable);
    }
}

void TaskPopup::onBox(int index) {
    const auto& info = CachedTaskData::Instance().taskActiveAwardInfo;
    // The boxes outnumber the awards when a reply has fewer than four, so the index is checked
    // against the current reply.
    if (!info || index >= info->awards_size()) return;
    const module_task::PBTaskActiveAward& award = info->awards(index);
    switch (TaskActiveAward::boxState(award, info->task_active_num())) {
        case TaskActiveAward::BoxState::Claimable:
            claimBox(award.active_num());
            break;
        case TaskActiveAward::BoxState::Locked: {
            auto bundle = core::Bundle::create();
            // The preview gets its own copy of the award, independent of the cached reply. It
            // reads the value back as this same shared pointer type, so both places have to change
            // together.
            bundle->setValue("award", std::make_shared<module_task::PBTaskActiveAward>(award));
            bundle->setValue("talk", core::LanguageUtil::Get("Task_Award_Tips", {std::to_string(award.active_num())}));
            ui::PanelManager::Instance().ShowPopup(TaskActiveAwardPopup::kPath, bundle);
            break;
        }
        case TaskActiveAward::BoxState::Taken:
            break;  // a taken box does nothing
    }
}

bool TaskPopup::onBackKey() {
    close();
    return true;
}

void TaskPopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

void TaskPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
}

// ---- the award preview ----

void TaskActiveAwardPopup::bindWidgets() {
    m_itemRoot = bindObject("offset/Items");
    m_gotten = bindObject("offset/Gotten");
    m_mask = bindObject("Mask");
    m_talk = bind<gui::UILabel>("offset/Talk");
    m_close = bind<gui::UIButton>("offset/BtnClose");
}

void TaskActiveAwardPopup::bindEvents() {
    onClick(m_close.get(), [this] { close(); });
    // A tap on the mask around the preview closes it like the close button.
    onClick(m_mask.get(), [this] { close(); });
}

void TaskActiveAwardPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (auto award = bundle->getValue<std::shared_ptr<module_task::PBTaskActiveAward>>("award")) {
        // The items are copied, so the preview no longer needs the award after this.
        for (const auto& item : award->drop_list().props_list()) mItems.push_back(item);
        mGotten = award->has_obtained();
    }
    mTalk = bundle->getValue<std::string>("talk");
    // Read after the award so that an explicit value overrides the award's own flag.
    if (bundle->contains("gotten")) mGotten = bundle->getValue<bool>("gotten");
}

void TaskActiveAwardPopup::refresh() {
    if (gui::UILabel* talk = m_talk.get()) talk->setText(mTalk);
    ui::setShown(m_gotten.get(), mGotten);
    // The text and the taken mark follow every refresh, but the cards are built once; a second
    // pass would stack another set on the first. While the root is missing, the flag stays unset.
    if (mBuilt || !m_itemRoot) return;
    mBuilt = true;
    const std::vector<float> xs =
        ui::PositionCalc::calcPositions(0, static_cast<int>(mItems.size()), kItemInterval);
    for (std::size_t i = 0; i < mItems.size() && i < xs.size(); ++i) {
        const module_props::PBPropsInfo& item = mItems[i];
        ui::CardBase* card = ui::CardCreater::CreateCard(item.props_id(), item.props_info_id(), item.props_type());
        // Positions are worked out for all items beforehand, so a card that cannot be made leaves
        // a gap and the others keep their places.
        if (!card) continue;
        card->gameObject()->setParent(m_itemRoot.get(), false);
        // The position is local to the item root, so it is set after the card has been attached
        // there.
        card->gameObject()->transform().setLocalPosition({xs[i], 0, 0});
    }
}

bool TaskActiveAwardPopup::onBackKey() {
    close();
    return true;
}

void TaskActiveAwardPopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

void TaskActiveAwardPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
}

}  // namespace features::tasks

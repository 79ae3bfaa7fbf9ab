/*
 * Draws the seven-day event out of SevenDayInfo and turns taps into claims, previews and jumps to
 * other screens. The choice narrows in one direction: mDay decides mTabs, mTab decides mRows, and
 * refreshData rebuilds them in that order, so a change of day or tab only sets its number and
 * calls it. A task refresh from the server runs the same path with the choice kept. Claims leave
 * through task_request and change nothing here; the rows change when the next task refresh
 * arrives. Go buttons read the task's table row and end in runSevenDayLink.
 */
#include "features/tasks/seven_day_popup.h"

#include <algorithm>

#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/promotion_popup.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/tasks/task_list.h"
#include "features/tasks/task_popup.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::tasks {

namespace {
using RowStatus = activities::UIMatrixListItemData::Status;

// The hero team popup's tabs ("type") that the event's tasks lead to.
constexpr const char* kHeroTeamPopup = "panels/HeroTeamPopup";
constexpr int kHeroTeamJewel = 3;
constexpr int kHeroTeamToken = 4;

// The event's times are 32-bit seconds and getDateTime takes milliseconds. The widening has to
// come before the multiplication: 1,700,000,000 * 1000 does not fit in 32 bits.
std::string date(int32_t seconds) {
    const core::DateTime d = core::TimeUtil::getDateTime(static_cast<int64_t>(seconds) * 1000);
    return core::LanguageUtil::FormatTime(d, core::LanguageUtil::Get("Common_Data_YM"));
}

// Null both when the child is absent and when it carries no label, so callers test the result once
// and skip the text.
gui::UILabel* labelAt(engine::GameObject* root, const char* path) {
    engine::GameObject* go = ui::findChild(root, path);
    return go ? go->getComponent<gui::UILabel>() : nullptr;
}
}  // namespace

void SevenDayPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void SevenDayPopup::bindWidgets() {
    // The day objects are named from 1 and the tab objects from 0, while both arrays count from 0:
    // m_days[0] is Day1, m_tabObjects[0] is Tab0.
    for (int i = 0; i < kDays; ++i) m_days[static_cast<std::size_t>(i)] = bindObject("Offset/Days/Day" + std::to_string(i + 1));
    for (int t = 0; t < kTabs; ++t) m_tabObjects[static_cast<std::size_t>(t)] = bindObject("Offset/Tabs/Tab" + std::to_string(t));
    m_list = bind<activities::MatrixItemTemplate>("Offset/List/Rows");
    m_talk = bind<activities::ExplainTalk>("Offset/Talk");
    m_back = bind<gui::UIButton>("Offset/BtnBack");
}

void SevenDayPopup::bindEvents() {
    onClick(m_back.get(), [this] { close(); });
    if (m_talk) m_talk->setExplainCallBack([] {
        auto bundle = core::Bundle::create();
        bundle->setValue("notice", core::LanguageUtil::Get("SevenDay_NoticeContent"));
        bundle->setValue("title", core::LanguageUtil::Get("SevenDay_NoticeTitle"));
        ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
    });
    if (m_list) {
        // The list stores these callbacks, so they hold a Ref that is tested at each call and not
        // a bare this.
        engine::Ref<SevenDayPopup> self(this);
        m_list->_callback = [self](const activities::UIMatrixListItemData& row) {
            if (self) self->onClickListItem(row);
        };
        m_list->_cardCallback = [self](const activities::UIMatrixListItemData& row) {
            if (self) self->onPreview(row);
        };
    }
    // The index is captured by value, as the loop variable is gone by the time of a tap. It counts
    // from 0; onChangeActive turns it into the day number.
    for (int i = 0; i < kDays; ++i) onClick(m_days[static_cast<std::size_t>(i)].get(), [this, i] { onChangeActive(i); });
    for (int t = 0; t < kTabs; ++t) onClick(m_tabObjects[static_cast<std::size_t>(t)].get(), [this, t] { onChangeTab(t); });
    // Passing false keeps the chosen day and tab through a server refresh; true would choose the
    // tab afresh.
    subscribe(core::MsgID::TASK_LIST_REFRESH, [this](int32_t, const core::BundlePtr&) { refreshData(false); });
}

void SevenDayPopup::initialize(const core::BundlePtr&) {
    const activities::SevenDayInfo& info = activities::SevenDayInfo::Instance();
    if (m_talk) {
        m_talk->setSpeakText(core::LanguageUtil::Get("SevenDay_Notice"));
        // Without the event's dates (no answer yet, or none sent) the time line stays empty
        // rather than reading the clock's zero as a date.
        const bool dated = info.beginTime > 0 && info.endTime > info.beginTime;
        // The end time is the first second after the event, so one second is taken off before it
        // becomes a date. An event that ends exactly at midnight shows the day before as its last.
        m_talk->setTimeText(dated ? core::LanguageUtil::Get("SevenDay_BeginEndTime",
                                                            {date(info.beginTime), date(info.endTime - 1)})
                                  : std::string());
    }
    // The count may be 0 before the event's data has come. The clamp below needs an upper bound no
    // lower than 1, hence the max around it.
    const int count = info.getMaxDayNum();
    // The login day's tab, held inside the table; a day not yet reached is never chosen.
    const int day = std::clamp(info.CurDay, 1, std::max(count, 1));
    // With 7 days in the table, a CurDay of 9 gives day 7 and a CurDay of 3 gives day 3. A CurDay
    // of 0 is clamped up to 1, which is past the login day, so mDay becomes 0 and no day is
    // selected.
    mDay = count > 0 && day <= info.CurDay ? day : 0;
    refreshData(true);
}

// Empty because initialize and the TASK_LIST_REFRESH subscription do the drawing.
void SevenDayPopup::refresh() {}

// The order matters: the tabs are read for the day, then the tab number is checked against them,
// and only then are the rows read, since refreshItem indexes mTabs with mTab.
void SevenDayPopup::refreshData(bool init) {
    const activities::SevenDayInfo& info = activities::SevenDayInfo::Instance();
    mTabs = mDay > 0 ? info.getTabData(mDay) : std::vector<activities::UITabItem>{};
    // A tab number past the new day's list is replaced by the day's active tab. Going from tab 3
    // of a day with four tabs to a day with two gives 3 >= 2, so the number is chosen again; tab 1
    // would stay.
    if (init || mTab >= static_cast<int>(mTabs.size())) mTab = mDay > 0 ? info.getActiveTabIndex(mDay) : -1;
    for (int t = 0; t < kTabs; ++t) {
        engine::GameObject* tab = m_tabObjects[static_cast<std::size_t>(t)].get();
        // Objects without data are hidden, and the early continue keeps the lines below from
        // reading past the end of mTabs.
        const bool shown = t < static_cast<int>(mTabs.size());
        ui::setShown(tab, shown);
        if (!shown) continue;
        if (gui::UILabel* l = labelAt(tab, "Label")) l->setText(mTabs[static_cast<std::size_t>(t)].title);
        ui::setChildShown(tab, "Dot", mTabs[static_cast<std::size_t>(t)].dot);
        ui::setChildShown(tab, "Selected", t == mTab);
    }
    refreshItem(init);
    const std::vector<activities::UIIconChangeData> days = info.getTaskDayData();
    for (int i = 0; i < kDays; ++i) {
        engine::GameObject* d = m_days[static_cast<std::size_t>(i)].get();
        const bool shown = i < static_cast<int>(days.size());
        ui::setShown(d, shown);
        if (!shown) continue;
        const activities::UIIconChangeData& data = days[static_cast<std::size_t>(i)];
        if (gui::UILabel* l = labelAt(d, "Label")) l->setText(data.name);
        ui::setChildShown(d, "Dot", data.status == activities::UIIconChangeData::Status::Dot);
        ui::setChildShown(d, "Done", data.status == activities::UIIconChangeData::Status::Finished);
        ui::setChildShown(d, "Locked", !data.enable);
        ui::setChildShown(d, "Selected", i + 1 == mDay);
    }
}

void SevenDayPopup::refreshItem(bool init) {
    // Cleared before the range check, so with no valid tab the list is still handed an empty set
    // and drops the rows of the previous choice.
    mRows.clear();
    if (mTab >= 0 && mTab < static_cast<int>(mTabs.size()))
        mRows = activities::SevenDayInfo::Instance().GetListItemData(
            mTabs[static_cast<std::size_t>(mTab)].list, mDay);
    if (!m_list) return;
    // The first fill comes row by row; later ones at once, from the top of the list.
    if (init) {
        // std::any takes its own copy of the rows, so clearing mRows at the next refresh does not
        // touch what was passed here.
        m_list->initData(std::any(mRows));
    } else {
        m_list->refreshData(std::any(mRows));
        m_list->resetDragRoot();
    }
}

// Null for an index out of range, an empty slot or a row object that is switched off, so a result
// is a row that is active itself.
engine::GameObject* SevenDayPopup::rowObject(int index) const {
    if (!m_list || index < 0 || index >= static_cast<int>(m_list->_comItemArray.size())) return nullptr;
    activities::MatrixItemListItem* row =
        m_list->_comItemArray[static_cast<std::size_t>(index)].get();
    return row && row->gameObject()->activeSelf() ? row->gameObject() : nullptr;
}

// The limit is checked here because every bound day object takes taps, locked ones included. With
// CurDay at 3, index 2 opens day 3 and index 3 is ignored.
void SevenDayPopup::onChangeActive(int index) {
    if (index + 1 > activities::SevenDayInfo::Instance().CurDay ||
        index + 1 > activities::SevenDayInfo::Instance().getMaxDayNum())
        return;
    mDay = index + 1;
    // The new day opens on the same tab number when it has one.
    refreshData(false);
}

void SevenDayPopup::onChangeTab(int index) {
    // A tap on the tab already open is dropped; a refresh would throw the list back to its top.
    if (index < 0 || index >= static_cast<int>(mTabs.size()) || index == mTab) return;
    mTab = index;
    refreshData(false);
}

// In both states useData is the task id. Rows in other states do nothing when tapped.
void SevenDayPopup::onClickListItem(const activities::UIMatrixListItemData& data) {
    if (data.status == RowStatus::Goto) {
        handleTask(data.useData);
    } else if (data.status == RowStatus::CanTake) {
        const int id = data.useData;
        // The guard waits for TASK_COMPLETE, which onTaskCompleteRes in task_list.cpp sends as its
        // last step. The id is copied into the lambda, so the lambda does not depend on the row.
        m_claimGuard.send([id] { task_request::CompleteTaskReq(id); });
    }
}

void SevenDayPopup::onPreview(const activities::UIMatrixListItemData& data) {
    // The preview's callback takes a copy of the row, because a task refresh can rebuild mRows
    // while the preview is open. The claim therefore goes by the state the row had when it was
    // tapped.
    engine::Ref<SevenDayPopup> self(this);
    activities::showGiftPreview(
        {data.titleName, data.status == RowStatus::CanTake ? 1 : data.status == RowStatus::BeTaked ? 2 : 0,
         data.buttonName, data.itemList, [self, data] {
             // Only a claim: a row still to be done has no OK to press.
             if (self && data.status == RowStatus::CanTake) self->onClickListItem(data);
         }});
}

// Cases that break out of the switch share the ClosePopup at the end; links given to runTaskLink
// return before it.
void runSevenDayLink(int linkType, int param) {
    // A stage the player has not reached has nothing to show: the map opens on its own.
    if (linkType == 3) {
        // When no stageKnown function is set, the stage counts as not reached and link type 4 is
        // used.
        const auto& known = items::itemsServices().stageKnown;
        runTaskLink(known && known(param) ? 3 : 4, param);
        return;
    }
    if (linkType != 2) {
        runTaskLink(linkType, param);
        return;
    }
    switch (param) {
        case 13:
            items::navEnter(items::entry::Charge);
            break;
        case 14: {
            auto bundle = core::Bundle::create();
            bundle->setValue("teamPos", 0);
            bundle->setValue("type", kHeroTeamToken);
            items::navShowPopup(kHeroTeamPopup, bundle);
            break;
        }
        case 15: {
            auto bundle = core::Bundle::create();
            bundle->setValue("type", kHeroTeamJewel);
            items::navShowPopup(kHeroTeamPopup, bundle);
            break;
        }
        case 21:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
            // The smithy, friends, guild and tower of the task popup are left alone here.
            break;
        default:
            runTaskLink(linkType, param);
            return;
    }
    ui::PanelManager::Instance().ClosePopup(TaskPopup::kPath);
}

// Works from the config table, not from the live task. A table function that is not set and an id
// without a row both end here with nothing opened.
void SevenDayPopup::handleTask(int taskId) {
    const auto row = activities::SevenDayInfo::Instance().tables.task
                         ? activities::SevenDayInfo::Instance().tables.task(taskId)
                         : nullptr;
    if (!row) return;
    // Every way ends with the task popup closed; this popup stays open behind what opens.
    runSevenDayLink(row->linktype(), row->param());
}

void SevenDayPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool SevenDayPopup::onBackKey() {
    close();
    return true;
}

void registerSevenDayComponents() { engine::ComponentTypes::add<SevenDayPopup>("SevenDayPopup"); }

}  // namespace features::tasks

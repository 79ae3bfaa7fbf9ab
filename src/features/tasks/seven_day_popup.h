// The seven-day popup ("panels/SevenDayPopup"): a strip of day tabs (the days up to the login
// day can be chosen), the chosen day's tabs (one for each of its non-empty task lists) and the
// chosen tab's rows, each with its award, its progress and a claim or go button. Claims go
// through the page's request guard; the lists redraw on every task refresh.
#pragma once

#include <array>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/matrix_list.h"
#include "features/activities/seven_day_info.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::tasks {

class SevenDayPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SevenDayPopup";
    static constexpr int kDays = 7;
    static constexpr int kTabs = 4;

    bool onBackKey() override;
    void initialize(const core::BundlePtr& bundle) override;
    int selectedDay() const { return mDay; }  // from 1; 0 for none
    int selectedTab() const { return mTab; }  // -1 for none
    const std::vector<activities::UITabItem>& tabs() const { return mTabs; }
    const std::vector<activities::UIMatrixListItemData>& rows() const { return mRows; }
    engine::GameObject* rowObject(int index) const;
    bool claimPending() const { return m_claimGuard.pending(); }
    void onChangeActive(int index);
    void onChangeTab(int index);
    void onClickListItem(const activities::UIMatrixListItemData& data);
    // The gift preview of a row's awards, whose OK claims the row as its take button does.
    void onPreview(const activities::UIMatrixListItemData& data);
    // The go action of a task, by its table row's link type and parameter.
    static void handleTask(int taskId);
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void refreshData(bool init);
    void refreshItem(bool init);
    void close();

    std::array<engine::Ref<engine::GameObject>, kDays> m_days;
    std::array<engine::Ref<engine::GameObject>, kTabs> m_tabObjects;
    engine::Ref<activities::MatrixItemTemplate> m_list;
    engine::Ref<activities::ExplainTalk> m_talk;
    engine::Ref<gui::UIButton> m_back;
    std::vector<activities::UITabItem> mTabs;
    std::vector<activities::UIMatrixListItemData> mRows;
    int mDay = 0;
    int mTab = -1;
    net::PendingRequest m_claimGuard{{core::MsgID::TASK_COMPLETE}, 10, "seven-day claim"};
};

// The event's own go table: a stage not yet reached opens the campaign map, the charge page and
// the token and jewel tabs of the hero team have their own ways, and the smithy, friends, guild
// and tower of the task popup's table only close it; the rest as the task popup goes.
void runSevenDayLink(int linkType, int param);

void registerSevenDayComponents();

}  // namespace features::tasks

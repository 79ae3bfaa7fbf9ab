#include "features/events/christmas_panel.h"

#include <algorithm>

#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto.h"
#include "features/events/event_rules.h"
#include "features/events/holiday_camp_net.h"
#include "features/events/holiday_data.h"
#include "gui/label.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

void ChristmasPanel::bindWidgets() {
    btnClose = bindObject("BtnClose");
    selectPage = bindObject("SelectPage");
    activityPage = bindObject("ActivityPage");
    lockCover = bindObject("ActivityPage/Lock");
    selectCamp[0] = bindObject("SelectPage/Camp1");
    selectCamp[1] = bindObject("SelectPage/Camp2");
    percent[0] = bind<gui::UILabel>("ActivityPage/Percent1");
    percent[1] = bind<gui::UILabel>("ActivityPage/Percent2");
    cutDownText = bind<gui::UILabel>("ActivityPage/CutDown");
}

void ChristmasPanel::bindEvents() {
    // Bound before anything else, so the player always has a way out.
    onClick(btnClose, [this] { OnClose(); });
    onClick(selectCamp[0], [this] { OnSelect(1); });
    onClick(selectCamp[1], [this] { OnSelect(2); });
}

void ChristmasPanel::initialize(const core::BundlePtr& bundle) {
    PanelBase::initialize(bundle);
    const active::proto::ActiveConfig* open = active::proto::ActiveConfigs::GetOpenActiveConfig();
    mEvent = open ? holidayEventOf(open->ActiveId) : nullptr;
    if (!mEvent) {
        engine::Log::error("the holiday screen has no open event definition");
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("SnowMan_Finished"), 1.5f), 0);
        return;
    }
    // The open window from the registry, so a screen opened before the home's dot check has
    // copied it does not count the loop as over.
    HolidayActiveData& data = mEvent->data();
    if (const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(mEvent->activeId)) {
        data.StartTime = cell->ActiveOpenData.start_time();
        data.EndTime = cell->ActiveOpenData.end_time();
    }
    for (int32_t msg : {mEvent->dataRefreshMsg, mEvent->rankListMsg, mEvent->selectMsg})
        subscribe(msg, [this](int32_t, const core::BundlePtr&) { refresh(); });
    refresh();
}

void ChristmasPanel::refresh() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    mState = data.SelfInfo().campId == 0 ? AcitivityState::Select : AcitivityState::Activity;
    if (selectPage) selectPage->setActive(mState == AcitivityState::Select);
    if (activityPage) activityPage->setActive(mState == AcitivityState::Activity);
    // The own camp on the left.
    const int32_t own = data.SelfInfo().campId == 2 ? 2 : 1;
    const int32_t ids[2] = {own, own == 1 ? 2 : 1};
    for (int i = 0; i < 2; ++i) {
        const HolidayCamp* camp = data.GetCampById(ids[i]);
        if (!camp || !percent[i]) continue;
        if (std::optional<int> p = event_rules::campPercent(camp->progress, camp->max_progress))
            percent[i]->setText(core::LanguageUtil::Get("Common_Percent", {std::to_string(*p)}));
    }
    setFinished(data.IsFinish());
    if (data.ActiveInfoVersion() != mSeenVersion) mSeenVersion = data.ActiveInfoVersion();
}

void ChristmasPanel::setFinished(bool finished) {
    isFinished = finished;
    // The cover follows the state both ways.
    if (lockCover) lockCover->setActive(finished);
}

void ChristmasPanel::update() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    if (data.ActiveInfoVersion() != mSeenVersion) refresh();
    // The loop's seconds left count from when the server sent them.
    const int64_t since = core::TimeUtil::isInited() && data.ActiveInfoReceivedMs() > 0
                              ? (core::TimeUtil::getUTCTimeNow() - data.ActiveInfoReceivedMs()) / 1000
                              : 0;
    const int64_t left = std::max<int64_t>(data.ActiveInfo().end_time - since, 0);
    if (left != mCountDown) {
        mCountDown = left;
        if (cutDownText) cutDownText->setText(std::to_string(left));
    }
    const bool finished = data.IsFinish();
    if (finished != isFinished) setFinished(finished);
}

void ChristmasPanel::OnSelect(int32_t campId) {
    if (!mEvent || mState != AcitivityState::Select) return;
    const HolidayEvent* event = mEvent;
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("SnowMan_Select_Ok"), true);
    net::PendingRequest* guard = &mSelectGuard;
    engine::Ref<ChristmasPanel> self(this);
    alert->setOKHandler<int32_t>(
        [self, event, guard](int32_t id) {
            if (self) guard->send([event, id] { event->selectReq(id); });
        },
        campId);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void ChristmasPanel::OnClose() {
    const HolidayEvent* event = mEvent ? mEvent : &snowmanEvent();
    if (mEvent) event->quitReq();
    ui::PanelManager::Instance().ChangePanel(kHomePath);
}

bool ChristmasPanel::onBackKey() {
    OnClose();
    return true;
}

void registerChristmasPanel() { engine::ComponentTypes::add<ChristmasPanel>("ChristmasPanel"); }

}  // namespace features

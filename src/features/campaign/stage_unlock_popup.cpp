/*
 * Runs a two-button notice whose texts depend on the "star_award" flag. initialize takes the flag
 * and the callback from the bundle, and refresh turns the flag into texts. Only the next button
 * runs the callback; the stay button and the back key just close.
 */
#include "features/campaign/stage_unlock_popup.h"

#include "features/campaign/campaign_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

void StageUnlockPopup::bindWidgets() {
    labelContent = bind<gui::UILabel>("Center/Content");
    labelStay = bind<gui::UILabel>("Center/BtnStay/Label");
    m_stay = bind<gui::UIButton>("Center/BtnStay");
    m_next = bind<gui::UIButton>("Center/BtnNext");
}

void StageUnlockPopup::bindEvents() {
    onClick(m_stay.get(), [this] { closeSoon(); });
    onClick(m_next.get(), [this] {
        // Both the shared pointer and the function inside it may be empty, so both are tested
        // before the call.
        if (mOnBack && *mOnBack) (*mOnBack)();
        closeSoon();
    });
}

void StageUnlockPopup::initialize(const core::BundlePtr& bundle) {
    // Without a bundle the flag is false and the new-stage texts are used.
    m_starAward = bundle && bundle->getValue<bool>("star_award");
    if (bundle) mOnBack = bundle->getValue<std::shared_ptr<std::function<void()>>>("on_back");
}

void StageUnlockPopup::refresh() {
    CampaignServices& services = campaignServices();
    if (labelStay)
        labelStay->setText(services.text(m_starAward ? "StageUnlock_ButtonStar" : "StageUnlock_ButtonStay"));
    if (labelContent)
        labelContent->setText(
            services.text(m_starAward ? "StageUnlock_ContentStar" : "StageUnlock_ContentStay"));
}

void StageUnlockPopup::closeSoon() {
    // The buttons close after a delay of 0.1, whereas the back key closes without one.
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this);
}

bool StageUnlockPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

}  // namespace features::campaign

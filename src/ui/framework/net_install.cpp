/*
 * Fills the network client's service slots with functions that forward to PanelManager and
 * GameMasks. Alert requests are first turned into AlertData, and toast lengths are mapped to the
 * matching stay time. The managers are looked up when a slot is called, so installing does not
 * touch them.
 */
#include "ui/framework/net_install.h"

#include "net/net_services.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_manager.h"

namespace ui {

namespace {

std::shared_ptr<AlertData> toAlertData(const net::AlertRequest& r) {
    auto d = std::make_shared<AlertData>(r.title, r.content, r.containsCancel);
    // An empty label in the request keeps the text that AlertData already has.
    if (!r.labelOK.empty()) d->labelOK = r.labelOK;
    if (!r.labelCancel.empty()) d->labelCancel = r.labelCancel;
    d->focusOK = r.focusOK;
    // Every mode other than None is queued.
    d->alertMode =
        r.mode == net::AlertMode::None ? AlertData::AlertMode::none : AlertData::AlertMode::quene;
    // Fits a function without arguments to the int handler form. The 0 passed with each handler
    // below is ignored by this wrapper.
    auto call = [](std::function<void()> fn) {
        return [fn = std::move(fn)](int) {
            if (fn) fn();
        };
    };
    // A handler is set only for a callback the request really carries.
    if (r.onOK) d->setOKHandler<int>(call(r.onOK), 0);
    if (r.onCancel) d->setCancelHandler<int>(call(r.onCancel), 0);
    if (r.onClose) d->setCloseHandler<int>(call(r.onClose), 0);
    return d;
}

}  // namespace

void installFrameworkNetServices() {
    net::NetServices& s = net::netServices();
    s.alertExist = [] { return PanelManager::Instance().AlertExist(); };
    s.showAlert = [](net::AlertRequest r) { PanelManager::Instance().ShowAlert(toAlertData(r)); };
    s.showToast = [](const std::string& text, net::ToastLength length) {
        // There is no default case, so a value outside the three lengths shows no toast.
        switch (length) {
            case net::ToastLength::Short:
                PanelManager::Instance().ShowToast(ToastData::ToastShort(text));
                break;
            case net::ToastLength::Medium:
                PanelManager::Instance().ShowToast(ToastData::ToastMedium(text));
                break;
            case net::ToastLength::Long:
                PanelManager::Instance().ShowToast(ToastData::ToastLong(text));
                break;
        }
    };
    s.showLoadingNet = [](bool show) { GameMasks::LoadingNet(show); };
    s.showPopup = [](const std::string& path, core::BundlePtr bundle) {
        PanelManager::Instance().ShowPopup(path, std::move(bundle));
    };
}

}  // namespace ui

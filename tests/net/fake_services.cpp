/*
 * Fills the network client's service slots with lambdas that record calls in this object and
 * answer from its fields. showAlert and dismiss together keep a single alert on screen with a
 * queue behind it, and the press methods play the player's part by dismissing that alert and
 * running its callback.
 */
#include "fake_services.h"

#include <utility>

namespace nettest {

// The lambdas hold this, so the object must stay at its address while the slots are in use. They
// read the fields at call time, so a test can change a flag or errorTable after installing.
void FakeServices::install() {
    net::NetServices& s = net::netServices();
    s.isProtoInited = [this] { return protoInited; };
    s.isIconInited = [this] { return iconInited; };
    s.loginStatus = [this] { return loginStatus; };
    s.setLoginStatus = [this](net::LoginStatus status) {
        loginStatus = status;
        calls.push_back("setLoginStatus");
    };
    s.alertExist = [this] { return onScreen.has_value(); };
    s.showAlert = [this](net::AlertRequest alert) {
        calls.push_back("showAlert");
        if (onScreen) {
            if (alert.mode == net::AlertMode::Queue) {
                queuedAlerts.push_back(std::move(alert));
            } else {
                // Any mode but Queue is only counted when the slot is taken; the request itself is
                // lost.
                ++droppedAlerts;
            }
            return;
        }
        // Copied before the move below, which would otherwise leave an emptied request to record.
        shownAlerts.push_back(alert);
        onScreen = std::move(alert);
    };
    s.showToast = [this](const std::string& text, net::ToastLength length) {
        toasts.emplace_back(text, length);
    };
    s.showLoadingNet = [this](bool show) {
        spinnerCalls.push_back(show);
        spinnerShown = show;
    };
    s.showPopup = [this](const std::string& path, core::BundlePtr) { popups.push_back(path); };
    s.actionStatistic = [this](int pid, int eid, int step, const std::string& desc) {
        statistics.push_back({pid, eid, step, desc});
    };
    s.platformLogOut = [this] { calls.push_back("platformLogOut"); };
    s.clearBroadcasts = [this](int bits) {
        calls.push_back("clearBroadcasts " + std::to_string(bits));
    };
    s.clearDataByLogout = [this] { calls.push_back("clearDataByLogout"); };
    s.changeLoginPanel = [this](net::LoginFrom from) {
        loginPanels.push_back(from);
        calls.push_back("changeLoginPanel");
    };
    s.clearGuide = [this] { calls.push_back("clearGuide"); };
    s.clearStory = [this] { calls.push_back("clearStory"); };
    s.showAddEnergy = [this](bool) { calls.push_back("showAddEnergy"); };
    s.setChangeCatPanel = [this](int page) {
        calls.push_back("setChangeCatPanel " + std::to_string(page));
    };
    s.errorRecord = [this](int code) -> std::optional<net::ErrorRecord> {
        auto it = errorTable.find(code);
        if (it == errorTable.end()) return std::nullopt;
        return it->second;
    };
}

// A queued alert enters shownAlerts only here, when it comes up, so that list follows the order of
// appearance.
void FakeServices::dismiss() {
    onScreen.reset();
    if (!queuedAlerts.empty()) {
        net::AlertRequest next = std::move(queuedAlerts.front());
        queuedAlerts.pop_front();
        shownAlerts.push_back(next);
        onScreen = std::move(next);
    }
}

void FakeServices::pressOK() {
    if (!onScreen) return;
    // Copied out first, since dismiss destroys or replaces the alert that owns it. It runs last,
    // so with B queued behind A, pressing OK on A brings up B before A's callback runs, and a
    // queued alert raised by that callback waits behind B.
    auto action = onScreen->onOK;
    dismiss();
    if (action) action();
}

void FakeServices::pressCancel() {
    if (!onScreen) return;
    auto action = onScreen->onCancel;
    dismiss();
    if (action) action();
}

void FakeServices::pressClose() {
    if (!onScreen) return;
    auto action = onScreen->onClose;
    dismiss();
    if (action) action();
}

}  // namespace nettest

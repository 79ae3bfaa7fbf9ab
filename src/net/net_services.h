// What the network client needs of the subsystems above it (start-up flags and login status,
// alerts, toasts and the waiting spinner, statistics, logout, the tutorial) and the error table.
// Those subsystems install their parts at start-up; until then each slot keeps an inert default,
// and tests install a recording fake.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/bundle.h"

namespace net {

// The process-wide login status; values as the start-up component keeps them.
enum class LoginStatus : int { Logout = 0, Logining = 1, LoginOn = 2, CreateRole = 3 };

// Where a return to the login screen comes from; values as the login screen numbers them.
enum class LoginFrom : int { Common = 0, Return = 1, Switch = 2, Disconnect = 3, Logout = 4 };

enum class AlertMode {
    Queue,  // waits behind an alert already shown
    None,   // dropped when an alert is already shown
};

enum class ToastLength { Short, Medium, Long };

// An alert request; texts are already localized. An empty OK or cancel label keeps the alert's
// own default.
struct AlertRequest {
    std::string title;
    std::string content;
    bool containsCancel = false;
    std::string labelOK;
    std::string labelCancel;
    bool focusOK = false;
    AlertMode mode = AlertMode::Queue;
    std::function<void()> onOK;
    std::function<void()> onCancel;
    std::function<void()> onClose;
};

// One row of the error table; title and content are localized texts. alertType is a
// config::ErrorAlertType value, or one that no enumerator names (positive, -4, below -12): those
// codes show nothing.
struct ErrorRecord {
    int errorCode = 0;
    int alertType = 0;
    std::string title;
    std::string content;
};

// The row of the configuration's error table; nothing before the table is loaded.
std::optional<ErrorRecord> configErrorRecord(int code);

struct NetServices {
    // Start-up: the configuration is loaded, the login screen's icons are preloaded.
    std::function<bool()> isProtoInited = [] { return false; };
    std::function<bool()> isIconInited = [] { return false; };
    std::function<LoginStatus()> loginStatus = [] { return LoginStatus::Logout; };
    std::function<void(LoginStatus)> setLoginStatus = [](LoginStatus) {};

    // Screens.
    std::function<bool()> alertExist = [] { return false; };
    std::function<void(AlertRequest)> showAlert = [](AlertRequest) {};
    std::function<void(const std::string&, ToastLength)> showToast = [](const std::string&,
                                                                        ToastLength) {};
    // Shows or hides the network spinner of the screen masks.
    std::function<void(bool)> showLoadingNet = [](bool) {};
    std::function<void(const std::string& path, core::BundlePtr)> showPopup =
        [](const std::string&, core::BundlePtr) {};

    // Platform bridge.
    std::function<void(int eventPId, int eventId, int eventStepId, const std::string& desc)>
        actionStatistic = [](int, int, int, const std::string&) {};
    std::function<void()> platformLogOut = [] {};

    // Session: broadcast lanes (bit set, 15 = all), the logout clearing, the login screen.
    std::function<void(int modifyType)> clearBroadcasts = [](int) {};
    std::function<void()> clearDataByLogout = [] {};
    std::function<void(LoginFrom)> changeLoginPanel = [](LoginFrom) {};

    // Tutorial and story.
    std::function<void()> clearGuide = [] {};
    std::function<void()> clearStory = [] {};

    // Player state: the offer of more energy, the page the money purchase returns to.
    std::function<void(bool)> showAddEnergy = [](bool) {};
    std::function<void(int)> setChangeCatPanel = [](int) {};

    // The error table: the row of a code, or nothing when the table has none. By default the
    // configuration's error table, once its loader is registered.
    std::function<std::optional<ErrorRecord>(int code)> errorRecord = configErrorRecord;
};

// The installed services. Owners assign their slots at start-up; an empty slot counts as the
// inert default.
NetServices& netServices();
// Back to the inert defaults (tests).
void resetNetServices();

}  // namespace net

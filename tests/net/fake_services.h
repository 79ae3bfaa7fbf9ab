// A recording stand-in for the subsystems above the network client: start-up flags, login
// status, an alert slot that behaves like the screen stack's (one alert on screen, queued or
// dropped requests), toasts, the spinner, statistics, logout and the error table.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "net/net_services.h"

namespace nettest {

struct Statistic {
    int eventPId = 0;
    int eventId = 0;
    int step = 0;
    std::string desc;
    bool operator==(const Statistic&) const = default;
};

inline void PrintTo(const Statistic& s, std::ostream* out) {
    *out << "{" << s.eventPId << ", " << s.eventId << ", " << s.step << ", \"" << s.desc << "\"}";
}

class FakeServices {
public:
    bool protoInited = true;
    bool iconInited = true;
    net::LoginStatus loginStatus = net::LoginStatus::Logout;

    std::vector<net::AlertRequest> shownAlerts;  // every alert that came on screen
    std::deque<net::AlertRequest> queuedAlerts;
    int droppedAlerts = 0;
    std::optional<net::AlertRequest> onScreen;
    std::vector<std::pair<std::string, net::ToastLength>> toasts;
    std::vector<bool> spinnerCalls;
    bool spinnerShown = false;
    std::vector<Statistic> statistics;
    std::vector<std::string> popups;
    std::vector<std::string> calls;  // logout, clearing and tutorial calls in order
    std::vector<net::LoginFrom> loginPanels;
    std::map<int, net::ErrorRecord> errorTable;

    // Installs every slot of the network client's services.
    void install();

    // The buttons of the alert on screen; the next queued alert comes up afterwards.
    void pressOK();
    void pressCancel();
    void pressClose();

private:
    void dismiss();
};

}  // namespace nettest

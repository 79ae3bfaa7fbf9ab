// The start-up component's process-wide state (login status, configuration loaded, icons
// preloaded, the last user) and the logout clear-hook registry that later subsystems fill.
// It lives behind one services object so that tests reset it whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/net_services.h"

namespace app {

// The login status (EMLoginStatus); the network client sees it through its slots.
using EMLoginStatus = net::LoginStatus;

// When a logout clear hook runs: the always-stage runs on every logout, the caches-stage only
// once the configuration was loaded (nothing else can have been filled before).
enum class LogoutStage { Always, Caches };

struct LogoutHook {
    std::string name;
    LogoutStage stage = LogoutStage::Caches;
    std::function<void()> clear;
};

struct AppState {
    EMLoginStatus g_isLogin = EMLoginStatus::Logout;
    bool g_isProtoInited = false;
    bool g_isIconInited = false;
    bool g_hasPerfUser = false;
    std::string last_username;
    int last_userId = 0;
    // Registered in the order the owners install them; run in that order.
    std::vector<LogoutHook> logoutHooks;
};

AppState& appState();
void resetAppState();

// Registers a clear hook for logout (the owner of a cache calls it at start-up).
void addLogoutHook(std::string name, LogoutStage stage, std::function<void()> clear);
// Runs the hooks of one stage in registration order.
void runLogoutHooks(LogoutStage stage);

// Points the network client's start-up slots (configuration loaded, icons, login status) at
// this state.
void installNetStateSlots();

}  // namespace app

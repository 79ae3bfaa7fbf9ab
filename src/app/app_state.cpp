#include "app/app_state.h"

#include <utility>

#include "app/hero_data/layer_services.h"
#include "engine/safe_call.h"

namespace app {

namespace {
AppState& state() {
    static AppState s;
    return s;
}
}  // namespace

AppState& appState() {
    return state();
}

void resetAppState() {
    state() = AppState{};
}

void addLogoutHook(std::string name, LogoutStage stage, std::function<void()> clear) {
    if (clear) state().logoutHooks.push_back({std::move(name), stage, std::move(clear)});
}

void runLogoutHooks(LogoutStage stage) {
    // A copy: a hook may register further hooks for the next logout.
    std::vector<LogoutHook> hooks = state().logoutHooks;
    for (const LogoutHook& hook : hooks) {
        if (hook.stage == stage) engine::safeCall("logout hook " + hook.name, hook.clear);
    }
}

void installNetStateSlots() {
    net::NetServices& services = net::netServices();
    services.isProtoInited = [] { return appState().g_isProtoInited; };
    services.isIconInited = [] { return appState().g_isIconInited; };
    services.loginStatus = [] { return appState().g_isLogin; };
    services.setLoginStatus = [](EMLoginStatus status) { appState().g_isLogin = status; };
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledAppState0 =
    app::services().onReset("app::AppState", [] { app::resetAppState(); });
}  // namespace

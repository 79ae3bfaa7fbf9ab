#include "main/install/shown_report.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/login/login_panel.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/subscription.h"
#include "features/home/main_menu_panel.h"
#include "net/net_services.h"

namespace client {

void printWhatIsShown() {
    net::NetServices& services = net::netServices();
    services.showAlert = [shown = services.showAlert](net::AlertRequest alert) {
        fmt::print("alert: {}{}\n", alert.title.empty() ? "" : alert.title + ": ", alert.content);
        if (shown) shown(std::move(alert));
    };
    // Toasts print as they come on the alert layer, those of every screen among them (the
    // executable's alert-layer watcher).
    // Popups open as they do for a player; the screen watcher prints each once it is on screen.
    // The end of the login: the role base reply has filled the player state.
    static engine::Subscription loggedIn;
    loggedIn = core::MsgManager::Instance().subscribe(
        core::MsgID::UPDATE_ROLE_BASE_INFO, [](int32_t, const core::BundlePtr&) {
            // The role base comes again on every change of it (after a battle, a level): the
            // login is printed once for each role logged in, later updates are debug lines.
            static std::string printedRole;
            if (app::appState().g_isLogin != app::EMLoginStatus::LoginOn) return;
            const std::string& role = app::PlayerData::Instance().roleName;
            if (role != printedRole) {
                fmt::print("logged in: {}\n", role);
                printedRole = role;
            } else {
                engine::Log::debugf("role base updated: {}", role);
            }
        });
    services.changeLoginPanel = [changed = services.changeLoginPanel](net::LoginFrom from) {
        changed(from);
        fmt::print("opened: {}\n", app::LoginPanel::kPath);
    };
    // The home screen, once its 3D scene is placed and it has set itself up, with what its
    // bars and dots show; described once the scene's pictures have arrived and its menu has
    // turned its names (a few frames at most).
    features::home::MainMenuPanel::onInitialized() = [](features::home::MainMenuPanel& home) {
        fmt::print("opened: {}\n", features::home::MainMenuPanel::kPath);
        engine::Ref<features::home::MainMenuPanel> alive(&home);
        home.startRoutine([alive]() -> engine::Routine {
            int waited = 0;
            co_await engine::until([&waited] {
                const bool idle = assets::TextureLoader::queuedCount() == 0 &&
                                  !engine::GameObject::find(assets::TextureLoader::kObjectName);
                return (++waited > 2 && idle) || waited > 10;
            });
            if (alive) fmt::print("{}", features::home::describeHome(*alive));
        }, "describe the home");
    };
}

}  // namespace client

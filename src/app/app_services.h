// What the start-up component needs of modules built above or beside it (the panel manager, the
// tips, the guide, the configuration loaders of every feature, the UI root
// template). Each slot starts inert; the executable and the later subsystems fill them at
// start-up, and tests install a recording fake. Alerts, toasts and the login screen go through
// the network client's slots (net::netServices()).
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace app {

struct AppServices {
    // The panel manager's per-frame update (timed panel actions).
    std::function<void(double delta)> updatePanels = [](double) {};
    // The UI root under which screens open; by default the object template "UIRoot".
    std::function<engine::GameObject*()> makeUiRoot;
    std::function<void()> hideTips = [] {};
    // Every module's configuration loaders, provided before the configuration load starts.
    std::function<void()> registerConfigLoaders = [] {};
    // The customer-service settings, loaded with a completion callback.
    std::function<void(std::function<void()> done)> loadServiceConfig =
        [](std::function<void()> done) {
            if (done) done();
        };
    // The tutorial's configuration, once the tables are loaded.
    std::function<void()> initGuideConfig = [] {};
};

AppServices& appServices();
void resetAppServices();

}  // namespace app

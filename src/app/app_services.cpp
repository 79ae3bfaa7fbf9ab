#include "app/app_services.h"
#include "app/hero_data/layer_services.h"

namespace app {

namespace {
AppServices& storage() {
    static AppServices services;
    return services;
}
}  // namespace

AppServices& appServices() {
    return storage();
}

void resetAppServices() {
    storage() = AppServices{};
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledAppServices0 =
    app::services().onReset("app::AppServices", [] { app::resetAppServices(); });
}  // namespace

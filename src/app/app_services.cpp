#include "app/app_services.h"
#include "app/hero_data/layer_services.h"
#include "core/slots.h"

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

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<app::AppServices>("app::AppServices", &app::appServices)
        .slot("updatePanels", "main/install", &app::AppServices::updatePanels)
        .slot("makeUiRoot", "main/install", &app::AppServices::makeUiRoot)
        .slot("hideTips", "features/items", &app::AppServices::hideTips)
        .slot("registerConfigLoaders", "main/install", &app::AppServices::registerConfigLoaders)
        .slot("loadServiceConfig", "features/social (the customer service)",
              &app::AppServices::loadServiceConfig)
        .slot("initGuideConfig", "features/guide", &app::AppServices::initGuideConfig)
        .declare();
});
}  // namespace

#include "app/app_services.h"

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

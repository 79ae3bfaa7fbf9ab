#include "features/challenges/hunt_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features {

namespace {

HuntServices& huntServicesStore() {
    static HuntServices services;
    return services;
}

}  // namespace

HuntServices& huntServices() { return huntServicesStore(); }

void resetHuntServices() { huntServicesStore() = HuntServices{}; }

}  // namespace features

namespace {
[[maybe_unused]] const bool kFiledHuntServices =
    features::services().onReset("features::HuntServices", [] { features::resetHuntServices(); });
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::HuntServices>("features::HuntServices", &features::huntServices)
        .slot("battleRecord", "features/campaign", &features::HuntServices::battleRecord)
        .slot("lineName", "features/campaign", &features::HuntServices::lineName)
        .slot("drawLine", "features/campaign", &features::HuntServices::drawLine)
        .declare();
}  // namespace

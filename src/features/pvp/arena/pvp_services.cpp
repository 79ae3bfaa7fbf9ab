#include "features/pvp/arena/pvp_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features {

namespace {

PvpServices& storage() {
    static PvpServices services;
    return services;
}

}  // namespace

PvpServices& pvpServices() { return storage(); }

void resetPvpServices() { storage() = PvpServices{}; }

}  // namespace features

namespace {
[[maybe_unused]] const bool kFiledPvpServices =
    features::services().onReset("features::PvpServices", [] { features::resetPvpServices(); });
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::PvpServices>("features::PvpServices", &features::pvpServices)
        .slot("monthCardActive", "features/home", &features::PvpServices::monthCardActive)
        .slot("pvpDotStatus", "features/home", &features::PvpServices::pvpDotStatus)
        .declare();
}  // namespace

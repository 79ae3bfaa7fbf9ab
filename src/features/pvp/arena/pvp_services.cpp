/*
 * Keeps the single PvpServices object behind its accessor and, while statics initialise, registers
 * a reset that empties it and declares its two slots.
 */
#include "features/pvp/arena/pvp_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::pvp {

namespace {

PvpServices& storage() {
    // Built on the first call, so it exists whichever static initialiser asks first.
    static PvpServices services;
    return services;
}

}  // namespace

PvpServices& pvpServices() { return storage(); }

// Assigns into the same object, so references handed out earlier stay valid.
void resetPvpServices() { storage() = PvpServices{}; }

}  // namespace features::pvp

namespace {
[[maybe_unused]] const bool kFiledPvpServices = features::base::services().onReset(
    "features::PvpServices", [] { features::pvp::resetPvpServices(); });
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::pvp::PvpServices>("features::PvpServices",
                                                &features::pvp::pvpServices)
        .slot("monthCardActive", "features/home", &features::pvp::PvpServices::monthCardActive)
        .slot("pvpDotStatus", "features/home", &features::pvp::PvpServices::pvpDotStatus)
        .declare();
});
}  // namespace

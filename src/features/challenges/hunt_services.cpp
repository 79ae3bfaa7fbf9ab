/*
 * Holds the one HuntServices object through which the hunt reaches the campaign. Accessor and
 * reset work on the same function-local static, so code that fills the functions and code that
 * calls them share one table. Start-up objects file the reset and declare the three slots.
 */
#include "features/challenges/hunt_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::challenges {

namespace {

HuntServices& huntServicesStore() {
    static HuntServices services;
    return services;
}

}  // namespace

HuntServices& huntServices() { return huntServicesStore(); }

// Assigns over the object, so references handed out earlier stay valid but now see empty
// functions.
void resetHuntServices() { huntServicesStore() = HuntServices{}; }

}  // namespace features::challenges

namespace {
[[maybe_unused]] const bool kFiledHuntServices = features::base::services().onReset(
    "features::HuntServices", [] { features::challenges::resetHuntServices(); });
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::challenges::HuntServices>("features::HuntServices",
                                                        &features::challenges::huntServices)
        .slot("battleRecord", "features/campaign",
              &features::challenges::HuntServices::battleRecord)
        .slot("lineName", "features/campaign", &features::challenges::HuntServices::lineName)
        .slot("drawLine", "features/campaign", &features::challenges::HuntServices::drawLine)
        .declare();
});
}  // namespace

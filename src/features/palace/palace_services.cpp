/*
 * Holds the one PalaceServices instance, registers its return to defaults on a reset, and declares
 * its three functions as slots for features/home.
 */
#include "features/palace/palace_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::palace {

namespace {

PalaceServices& storage() {
    // Built on first call, so it is ready even when another file's static initialiser asks for it.
    static PalaceServices services;
    return services;
}

}  // namespace

PalaceServices& palaceServices() {
    return storage();
}

}  // namespace features::palace

namespace {
// Assigning a fresh struct drops the installed functions and brings back the defaults from the
// header.
[[maybe_unused]] const bool kFiledPalaceServices = features::base::services().onReset(
    "QM_PalaceStruggle::PalaceServices", [] { features::palace::palaceServices() = {}; });
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::palace::PalaceServices>("QM_PalaceStruggle::PalaceServices",
                                                      &features::palace::palaceServices)
        .slot("calcPalaceShiqinDotStatus", "features/home",
              &features::palace::PalaceServices::calcPalaceShiqinDotStatus)
        .slot("makeMoneyBar", "features/home", &features::palace::PalaceServices::makeMoneyBar)
        .slot("isGuiding", "features/home", &features::palace::PalaceServices::isGuiding)
        .declare();
});
}  // namespace

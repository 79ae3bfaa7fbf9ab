#include "features/palace/palace_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace QM_PalaceStruggle {

namespace {

PalaceServices& storage() {
    static PalaceServices services;
    return services;
}

}  // namespace

PalaceServices& palaceServices() {
    return storage();
}

}  // namespace QM_PalaceStruggle

namespace {
[[maybe_unused]] const bool kFiledPalaceServices = features::services().onReset(
    "QM_PalaceStruggle::PalaceServices", [] { QM_PalaceStruggle::palaceServices() = {}; });
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<QM_PalaceStruggle::PalaceServices>("QM_PalaceStruggle::PalaceServices",
                                                       &QM_PalaceStruggle::palaceServices)
        .slot("calcPalaceShiqinDotStatus", "features/home",
              &QM_PalaceStruggle::PalaceServices::calcPalaceShiqinDotStatus)
        .slot("makeMoneyBar", "features/home", &QM_PalaceStruggle::PalaceServices::makeMoneyBar)
        .slot("isGuiding", "features/home", &QM_PalaceStruggle::PalaceServices::isGuiding)
        .declare();
}  // namespace

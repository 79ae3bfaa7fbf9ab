/*
 * Holds one shared set of callbacks, declares its two slots under "features/equipment" and
 * registers a reset that replaces the set with a default one. After that reset both callbacks are
 * empty, and calling an empty std::function throws, so test them first.
 */
#include "features/growth/awake_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::growth {

// Built at the first call, so static initialisers elsewhere may use it in any order.
AwakeEquipServices& awakeEquipServices() {
    static AwakeEquipServices services;
    return services;
}

}  // namespace features::growth

namespace {
[[maybe_unused]] const bool kAwakeEquipServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::growth::AwakeEquipServices>("features::AwakeEquipServices",
                                                          &features::growth::awakeEquipServices)
        .slot("hasEquipTeam", "features/equipment",
              &features::growth::AwakeEquipServices::hasEquipTeam)
        .slot("percentText", "features/equipment",
              &features::growth::AwakeEquipServices::percentText)
        .declare();
});
// Back to its defaults with the rest of the layer (features::base::services().reset()).
[[maybe_unused]] const bool kFiled = features::base::services().onReset(
    "features::AwakeEquipServices", [] { features::growth::awakeEquipServices() = {}; });
}  // namespace

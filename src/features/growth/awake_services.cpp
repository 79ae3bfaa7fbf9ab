#include "features/growth/awake_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features {

AwakeEquipServices& awakeEquipServices() {
    static AwakeEquipServices services;
    return services;
}

}  // namespace features

namespace {
[[maybe_unused]] const bool kAwakeEquipServicesDeclared =
    core::SlotTable<features::AwakeEquipServices>("features::AwakeEquipServices", &features::awakeEquipServices)
        .slot("hasEquipTeam", "features/equipment", &features::AwakeEquipServices::hasEquipTeam)
        .slot("percentText", "features/equipment", &features::AwakeEquipServices::percentText)
        .declare();
// Back to its defaults with the rest of the layer (features::services().reset()).
[[maybe_unused]] const bool kFiled = features::services().onReset(
    "features::AwakeEquipServices", [] { features::awakeEquipServices() = {}; });
}  // namespace

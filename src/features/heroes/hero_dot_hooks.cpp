#include "features/heroes/hero_dot_hooks.h"
#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features {

HeroDotHooks& heroDotHooks() {
    static HeroDotHooks hooks;
    return hooks;
}

void resetHeroDotHooks() {
    heroDotHooks() = HeroDotHooks{};
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroDotHooks0 =
    features::services().onReset("features::HeroDotHooks", [] { features::resetHeroDotHooks(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kHeroDotHooksDeclared =
    core::SlotTable<features::HeroDotHooks>("features::HeroDotHooks", &features::heroDotHooks)
        .slot("onRefreshInfo", "features/home", &features::HeroDotHooks::onRefreshInfo)
        .slot("onRefreshXinji", "features/home", &features::HeroDotHooks::onRefreshXinji)
        .slot("onEquipChangeRefresh", "features/home",
              &features::HeroDotHooks::onEquipChangeRefresh)
        .slot("onRefreshAll", "features/home", &features::HeroDotHooks::onRefreshAll)
        .slot("setSoulCombine", "features/home", &features::HeroDotHooks::setSoulCombine)
        .slot("getSoulCombineState", "features/home", &features::HeroDotHooks::getSoulCombineState)
        .slot("onCheckZbCombine", "features/home", &features::HeroDotHooks::onCheckZbCombine)
        .declare();
}  // namespace

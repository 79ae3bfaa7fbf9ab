/*
 * Keeps the single set of notification-dot callbacks shared by its callers, and files it with two
 * registries while static objects are initialised: one to empty it on a layer reset, one to list
 * its slots.
 */
#include "features/heroes/hero_dot_hooks.h"
#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::heroes {

HeroDotHooks& heroDotHooks() {
    // Built on the first call, so it does not depend on the order in which files initialise their
    // statics.
    static HeroDotHooks hooks;
    return hooks;
}

void resetHeroDotHooks() {
    // Assigns over the same object, so references to it stay valid while the installed callbacks
    // are dropped.
    heroDotHooks() = HeroDotHooks{};
}

}  // namespace features::heroes

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHeroDotHooks0 = features::base::services().onReset(
    "features::HeroDotHooks", [] { features::heroes::resetHeroDotHooks(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// The table is written by hand: a member added to the struct needs its own slot line here, though
// the reset covers it without one.
[[maybe_unused]] const bool kHeroDotHooksDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::heroes::HeroDotHooks>("features::HeroDotHooks",
                                                    &features::heroes::heroDotHooks)
        .slot("onRefreshInfo", "features/home", &features::heroes::HeroDotHooks::onRefreshInfo)
        .slot("onRefreshXinji", "features/home", &features::heroes::HeroDotHooks::onRefreshXinji)
        .slot("onEquipChangeRefresh", "features/home",
              &features::heroes::HeroDotHooks::onEquipChangeRefresh)
        .slot("onRefreshAll", "features/home", &features::heroes::HeroDotHooks::onRefreshAll)
        .slot("setSoulCombine", "features/home", &features::heroes::HeroDotHooks::setSoulCombine)
        .slot("getSoulCombineState", "features/home",
              &features::heroes::HeroDotHooks::getSoulCombineState)
        .slot("onCheckZbCombine", "features/home",
              &features::heroes::HeroDotHooks::onCheckZbCombine)
        .declare();
});
}  // namespace

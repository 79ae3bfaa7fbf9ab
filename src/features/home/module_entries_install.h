// The feature entries the HUD, the home screen and the navigation keys run by name, registered
// for every entry whose owner is in the build.
#pragma once

namespace features::home {

// Registers with `ModuleEntries`: "energy.add" (the buy-stamina flow straight to the VIP stamina
// purchase, as the HUD's and the stamina cell's buttons ask).
void installModuleEntries();

}  // namespace features::home

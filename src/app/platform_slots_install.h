// What the platform bridge reads of the app at run time: the role values its SDK reports carry,
// the login screen it refreshes after an SDK logout, and the player's notification switches.
#pragma once

namespace app {

// Points `platform::platformServices()`' `roleInfo`, `refreshLoginPanel` and `isSwitchOn` at the
// player state, the login screen and the stored user settings.
void installPlatformSlots();

}  // namespace app

// The app's own hand-offs at start-up: the role base's to the services below the app (the user
// switches that mirror the server's VIP-level and title visibility, the worn fashion's expiry
// countdown), the stamina refill a server error asks for, and the logout drops of what the app
// keeps besides the player state.
#pragma once

namespace app {

void installAppSlots();

}  // namespace app

// The start-up of the charge and VIP module: its screens' component types, its replies, its
// entries for the item screens and the home, and the month card's state for the HUD.
#pragma once

namespace features::charge {

void registerChargeComponents();
// Call before the network manager is built.
void installCharge();
// Whether the month card runs: VIP open and the month-card activity's expiry (Unix seconds)
// after the server's now.
bool monthCardUsed();

}  // namespace features::charge

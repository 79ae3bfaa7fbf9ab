// The stamina refill offer's ways into the bag, the item-use request and the VIP purchase.
#pragma once

namespace features::charge {

void installPlayerEnergySlots();

}  // namespace features::charge

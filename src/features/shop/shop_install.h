// The shop module's start-up: its component types, its replies, the card-draw state's logout
// clearing, and the ways other modules reach the shop (the item screens' and the battle end's
// goods request, the home menu's free-draw tag).
#pragma once

namespace features::shop {

void registerShopComponents();
void installShop();

}  // namespace features::shop

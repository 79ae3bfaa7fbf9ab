// The PvP module's start-up: its component types, its reply handlers, its battle end and the
// entries other screens reach it by.
#pragma once

namespace features::pvp {

void registerPvpComponents();
// The arena's replies and battle end, and the item screens' arena, arena-shop and quiz entries.
void installPvp();

}  // namespace features::pvp

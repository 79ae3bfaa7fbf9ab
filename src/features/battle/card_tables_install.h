// The battle cards' names, colours and pictures come from the hero, non-player hero and fashion
// tables, which the battle logic does not link.
#pragma once

namespace features::battle {

// Installs `battle::setCardTables` over the configuration's hero, non-player hero and fashion
// tables.
void installCardTables();

}  // namespace features::battle

// The loading cover's tip: one tip of either kind for the player's level, from the loading-tip
// table when it is loaded.
#pragma once

#include <string>

namespace app {

// The tip text for the player's level now; empty when the table is not loaded or no tip fits.
std::string loadingTipForPlayer();
// Makes it the mask layer's tip source.
void installLoadingTipSource();

}  // namespace app

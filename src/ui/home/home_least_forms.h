// The least forms of services this module reads before their owners provide them. Each is a
// small stand-in with the owner's final shape; the owner replaces it (by assigning the slot or
// by taking the function over) when it is built:
// - the bag's count of an item id, worn items included (the bag and worn items);
// - the campaign's world-information reply, which routes the player to the home screen or the
//   stage picker after login.
#pragma once

#include <functional>

namespace ui::home {

// Items of an id owned, worn ones included. Until the bag installs its count, 0.
std::function<int(int itemId)>& bagItemCount();

// Registers, for the next network manager built, a handler of the world information (5122)
// that opens the first screen after login: "panels/HeDengPanel" when the player's level is
// below the game value "GameEntryMenuLevel" (missing counts as the largest), else
// "panels/MainMenuPanel". The campaign's own handler, once installed first, wins over it.
void installWorldInfoLeastForm();

}  // namespace ui::home

namespace ui::home {

// Whether a tutorial guide is running; false until the guide installs its own answer.
std::function<bool()>& isGuiding();

}  // namespace ui::home

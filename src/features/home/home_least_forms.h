// The least forms of services this module reads before their owners provide them. Each is a
// small version with the owner's final shape; the owner replaces it (by assigning the slot or
// by taking the function over) when it is built:
// - the bag's count of an item id, worn items included (the bag and worn items);
// - the campaign's world-information reply, which routes the player to the home screen or the
//   stage picker after login.
#pragma once

#include <functional>
#include <optional>

namespace features::home {

// Items of an id owned, worn ones included. Until the bag installs its count, 0.
std::function<int(int itemId)>& bagItemCount();

// Registers, for the next network manager built, a handler of the world information (5122)
// that opens the first screen after login: "panels/HeDengPanel" when the player's level is
// below the game value "GameEntryMenuLevel" (missing counts as the largest), else
// "panels/MainMenuPanel". The campaign's own handler, once installed first, wins over it.
void installWorldInfoLeastForm();

}  // namespace features::home

namespace features::home {

// Whether a tutorial guide is running; false until the guide installs its own answer.
std::function<bool()>& isGuiding();

}  // namespace features::home

namespace features::home {

// Whether the month card runs (the month-card activity's expiry after server now, with VIP
// open); false until the charge feature installs its answer.
std::function<bool()>& monthCardUsed();

}  // namespace features::home

namespace features::home {

// The hero id of the pet at a team position, none when that position has no pet. An empty
// function means the player has no pet data at all (the pet button is hidden); the pets
// feature assigns it.
std::function<std::optional<int>(int teamPos)>& petHeroByTeamPos();

// The number of poem status entries of the player's score data (the music dot); 0 until the
// score feature assigns it.
std::function<int()>& poemStatusCount();

}  // namespace features::home

namespace features::home {

// Registers, for the next network manager built, the equipment and keepsake wear replies (2085,
// 2121): the equipment team takes each slot's new entry, then the item dots and the suggestions
// are recomputed. The equipment feature's own handlers, once installed first, win over these.
void installWearEquipReplyLeastForm();
void installWearKeepsakeReplyLeastForm();

}  // namespace features::home

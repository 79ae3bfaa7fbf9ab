// What the item screens ask of the activity registry: whether the server lists an activity, and
// whether it is open (the registry's open flag; the level and time rules of each activity come
// with the activity screens).
#pragma once

namespace features::activities {

void installActivityItemServices();

}  // namespace features::activities

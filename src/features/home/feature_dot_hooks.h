// Connects the features' dot hooks and the bag's count to the home's dot engine: the hero
// replies' and the bag's recomputations reach the dot manager, and the home's item counts
// (money cells, experience-book dots) read the bag.
#pragma once

namespace features::home {

// Fills features::heroes::heroDotHooks(), features::items::itemsServices().dots and bagItemCount().
void installFeatureDotHooks();

}  // namespace features::home

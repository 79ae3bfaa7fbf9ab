// Where the player's heroes stand, as the hero screens ask it: the main-team and support slot
// of a pack position, and which of the two main-heroine ids the player's own heroine is.
#pragma once

namespace features::heroes {

namespace heroslots {

inline constexpr int kMaleHeroine = 300101;
inline constexpr int kFemaleHeroine = 300201;

// The main-team slot (0 to 5) holding the pack position; -1 for none and for positions of 0
// or below.
int teamSlotOf(int packPos);
// The support slot holding the pack position; -1 for none and for positions of 0 or below.
int supportSlotOf(int packPos);
// For either main-heroine id, the one matching the gender of the player's own heroine (pack
// position 1): 300101 for gender 1, else 300201. Any other id, or no heroine, is kept.
int heroineIdFor(int heroId);

}  // namespace heroslots

}  // namespace features::heroes

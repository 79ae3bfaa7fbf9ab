// What the result screens reach through the battle presentation's own links: the result sounds
// on the audio player.
#pragma once

namespace features::battle {

// Points `resultServices().playSound` at the audio player's one-shot sounds.
void installResultServices();

}  // namespace features::battle

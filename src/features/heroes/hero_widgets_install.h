// Start-up of the hero widgets: their component types for templates, the hero card maker behind
// the shared card factory, and the hero avatar lookup of the icon atlas.
#pragma once

namespace features::heroes {

// Registers the hero widgets, the hero 3D scene and the roster with its pages (the bond page and
// its rows included) as template component types.
void registerHeroesComponents();
// Installs the small hero card as the card factory's hero card, and the picture table's icon
// names as the icon atlas's hero avatars.
void installHeroCardServices();
// Installs the bond rows' small hero card (the hero card maker of this feature).
void installHeroJoinServices();

}  // namespace features::heroes

// Start-up of the wardrobe: the pet cache's role-base build and logout drop, and the pet,
// fashion and face replies.
#pragma once

namespace features::wardrobe {

void installWardrobe();

}  // namespace features::wardrobe

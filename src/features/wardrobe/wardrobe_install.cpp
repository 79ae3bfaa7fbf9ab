/*
 * Runs the wardrobe's install steps in order and adds a logout hook, so that one player's faces do
 * not remain for the next login.
 */
#include "features/wardrobe/wardrobe_install.h"

#include "app/app_state.h"
#include "features/wardrobe/change_face_panel.h"
#include "features/wardrobe/faces.h"
#include "features/wardrobe/pets.h"
#include "features/wardrobe/wardrobe_handlers.h"

namespace features::wardrobe {

void installWardrobe() {
    installPets();
    installWardrobeHandlers();
    installPortraitHooks();
    app::addLogoutHook("Faces", app::LogoutStage::Caches, [] { playerFaces().clear(); });
}

}  // namespace features::wardrobe

/*
 * Fills the playSound callback of the shared result services.
 */
#include "features/battle/result_install.h"

#include "assets/audio_manager.h"
#include "features/battle/result_screens.h"

namespace features::battle {

void installResultServices() {
    resultServices().playSound = [](const std::string& path) {
        // The player is looked up at each call; while there is none, the sound is dropped.
        if (assets::AudioManager* audio = assets::AudioManager::Instance())
            audio->PlayOneShortSound(path);
    };
}

}  // namespace features::battle

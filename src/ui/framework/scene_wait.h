// Screens drawn over a 3D background scene: switching the background when the screen comes up
// and holding the screen's build (its init gate) until that scene has been placed, so the
// screen never draws over the scene it leaves.
#pragma once

#include <functional>
#include <string>

namespace ui {

class PanelBase;

// Asks the scene manager for `sceneId`. While the panel's init gate is still closed it takes one
// more hold on it and lets go once the scene has loaded (at once when the scene stands already);
// a built panel only switches the background. `onLoaded` runs after that, while the panel lives.
// Calling it again before the scene has loaded (the panel disabled and enabled meanwhile)
// takes a hold of its own and lets it go with its own answer, so the gate stays balanced.
void changeSceneAndWait(PanelBase& panel, const std::string& sceneId,
                        std::function<void()> onLoaded = {});

}  // namespace ui

// The UI root as the client builds it: the toolkit root and the screen fit, the orthographic
// UI camera, and the panel manager's three layers (scene screens, popups, alerts). It is kept
// across the level loads of the 3D scene changes.
#pragma once

namespace engine {
class GameObject;
}

namespace ui {

engine::GameObject* makeUiRoot();

}  // namespace ui

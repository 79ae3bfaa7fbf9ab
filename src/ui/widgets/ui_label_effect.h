// Small label effects shared by screens.
#pragma once

#include "engine/game_object.h"

namespace ui {

class UILabelEffect {
public:
    // Fades the object's widgets between their alpha and 0.2 and back, once a second, for good.
    static void LabelBlink(engine::GameObject& go);
};

}  // namespace ui

// What the charge and VIP pages draw alike: the VIP level as the label sprite and one sprite per
// digit cloned from a template, and the clearing of cloned objects before a redraw.
#pragma once

#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features::charge {

// Destroys the clones and empties the list.
void clearClones(std::vector<engine::Ref<engine::GameObject>>& clones);
// Replaces `clones` with the level's sprites under `root`, cloned from `digitTemplate`: the
// label at x 0, the digits from x 36, 18 apart.
void drawVipDigits(engine::GameObject* root, engine::GameObject* digitTemplate, int level,
                   std::vector<engine::Ref<engine::GameObject>>& clones);

}  // namespace features::charge

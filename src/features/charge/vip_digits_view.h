// What the charge and VIP pages draw alike: the VIP level as the label sprite and one sprite per
// digit cloned from a template, the progress toward the next level, and the clearing of cloned
// objects before a redraw.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::charge {

// Destroys the clones and empties the list.
void clearClones(std::vector<engine::Ref<engine::GameObject>>& clones);
// Replaces `clones` with the level's sprites under `root`, cloned from `digitTemplate`: the
// label at x 0, the digits from x 36, 18 apart.
void drawVipDigits(engine::GameObject* root, engine::GameObject* digitTemplate, int level,
                   std::vector<engine::Ref<engine::GameObject>>& clones);

struct VipProgress;
// The bar's fill, the label ("Common_Num1OfNum2", the numbers shortened when `compress`) and
// the hint label, shown only while experience is missing, with "Charge_AmountTip" ({0} the
// currency's icon, {1} the experience missing). A hint not shown keeps its last text.
void drawVipProgress(const VipProgress& progress, gui::UISprite* bar, gui::UILabel* label,
                     gui::UILabel* hint, bool compress, const std::string& icon);

}  // namespace features::charge

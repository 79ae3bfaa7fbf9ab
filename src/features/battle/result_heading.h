// The parts every fight-result popup draws the same way: a side's portrait found on its holder,
// the win title's glow turning behind it and the title sprite of the star rating.
#pragma once

#include <string>

namespace engine {
class GameObject;
}
namespace module_define {
class PBRoleDisplay;
}
namespace gui {
class TweenRotation;
}

namespace features::battle {

// Fills the result portrait on `holder` (its IResultRoleView); nothing without one.
void showResultRole(engine::GameObject* holder, const module_define::PBRoleDisplay& role, bool winner);

// Turns the "Glow" under `title` (inactive ones included) one full turn about z every ten
// seconds, for as long as it lives. The tween, or null without a title or glow.
gui::TweenRotation* spinWinGlow(engine::GameObject* title);
// The same for a glow object itself.
gui::TweenRotation* spinGlow(engine::GameObject* glow);

// The win title's sprite for a star rating: 1 "txt_xiansheng", 3 "txt_wansheng", any other
// "txt_shengli".
std::string winStarSprite(int star);

}  // namespace features::battle

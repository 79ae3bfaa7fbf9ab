/*
 * Small helpers for drawing a fight result; each tolerates a missing object by doing nothing or
 * returning null, so callers need no checks of their own.
 */
#include "features/battle/result_heading.h"

#include "engine/game_object.h"
#include "features/battle/result_role_view.h"
#include "gui/tweens.h"

namespace features::battle {

namespace {
constexpr double kGlowTurnSeconds = 10;
}  // namespace

void showResultRole(engine::GameObject* holder, const module_define::PBRoleDisplay& role, bool winner) {
    if (auto* view = holder ? holder->getComponent<IResultRoleView>() : nullptr) view->SetData(role, winner);
}

gui::TweenRotation* spinGlow(engine::GameObject* glow) {
    if (!glow) return nullptr;
    // The turn ends at 360 degrees about z, which looks the same as 0, so the loop restarts
    // without a visible jump.
    gui::TweenRotation* spin = gui::TweenRotation::Begin(*glow, kGlowTurnSeconds, {0, 0, 360});
    if (spin) spin->setStyle(gui::TweenStyle::Loop);
    return spin;
}

gui::TweenRotation* spinWinGlow(engine::GameObject* title) {
    // A null title is passed on as a null glow, which spinGlow answers with null.
    return spinGlow(title ? title->findInChildren("Glow", true) : nullptr);
}

std::string winStarSprite(int star) {
    if (star == 1) return "txt_xiansheng";
    if (star == 3) return "txt_wansheng";
    return "txt_shengli";
}

}  // namespace features::battle

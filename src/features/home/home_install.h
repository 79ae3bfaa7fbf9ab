// The start-up of the home module: its component types for the templates, and what it hands
// the session (the dot recomputations of the role base and the numerical notices, the first
// screen after login).
#pragma once

namespace features::home {

// The HUD, its bottom buttons, the popups' top bar, the dot button and the home screen.
void registerHomeComponents();
// What installHome leaves out.
struct HomeInstallOptions {
    // The world-information least form that picks the first screen after login; off where the
    // campaign installs its own handler of that reply.
    bool worldInfoLeastForm = true;
    // The least-form handlers of the equipment and of the keepsake wear reply (the equipment
    // team), one switch each: the equipment feature answers the first itself.
    bool wearEquipReplyLeastForm = true;
    bool wearKeepsakeReplyLeastForm = true;
};
// The dot slots of the session handlers and the first screen after login; call before the
// network manager is built.
void installHome(HomeInstallOptions options = {});
// What the battle and the panel manager ask of the home: the HUD's bars and scene camera hidden
// for a battle and for a full-screen panel, and the defeat screen's advice from the advice checker.
void installHomeBattleServices();

}  // namespace features::home

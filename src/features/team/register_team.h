// Start-up of the team feature's screens: their component types for templates.
#pragma once

namespace features::team {

// The hero team popup, its view frame, its strip and its own tab views.
void registerTeamComponents();
// The hero bond rows' equipment bond texts, from this feature's equipment bond table.
void installTeamJoinTexts();

}  // namespace features::team

// Start-up of the team feature's screens: their component types for templates.
#pragma once

namespace features {

// The hero team popup, its view frame, its strip and its own tab views.
void registerTeamComponents();

}  // namespace features

// The reply to the player-settings request (1080): the server's answer to a change of whether
// other players see the player's VIP level or title, mirrored into the user's switches.
#pragma once

namespace features::social {

// Registers the reply's handler for the network client (before its first manager is made).
void installPlayerSettingsHandlers();

}  // namespace features::social

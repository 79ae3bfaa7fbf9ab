// The social features' start-up: their reply handlers and their screens' component types.
#pragma once

namespace features::social {

// Registers the social screens' component types (the profile's among them).
void registerSocialComponents();
// Installs the mail, friend and title replies and the social features' services.
void installSocial();

}  // namespace features::social

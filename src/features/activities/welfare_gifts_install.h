// The welfare gifts' replies, logout clearing and screen components, installed once by the
// client.
#pragma once

namespace features::activities {

// The sign-in, online, new-player and time-limited gifts' replies and caches.
void installWelfareGiftHandlers();
// Their screens' and rows' components.
void registerWelfareGiftComponents();

}  // namespace features::activities

// The activity server module's notices: the activity lists (at login and later), the module
// switches, and the activity-battle list replies; and what the home's dots are told after a
// list. The dot engine sits above the activities, so it fills ActivityDotHooks at start-up.
#pragma once

#include <functional>

namespace features::activities {

struct ActivityDotHooks {
    // After the login list (1066) is applied.
    std::function<void()> afterActiveListOnLogin;
    // After a later list (1064) is applied.
    std::function<void()> afterActiveListNotify;
};
ActivityDotHooks& activityDotHooks();

// Registers 1066, 1064, 1063, 13058 and 13063 for the next network manager built, and the
// registry's and the named timers' clearing at logout.
void installActiveHandlers();

}  // namespace features::activities

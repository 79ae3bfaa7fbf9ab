// What the friend screen reaches above the social features: the notification dots live in the
// home module, which installs its entry here at start-up.
#pragma once

#include <functional>

namespace features::social {

struct FriendServices {
    // Asks the notification dots for the application and the energy dot, each of which answers
    // with MAINMENU_FRIEND_DOT.
    std::function<void()> computeFriendDots;
};

FriendServices& friendServices();
// Back to the defaults (also through features::base::services().reset()).
void resetFriendServices();

}  // namespace features::social

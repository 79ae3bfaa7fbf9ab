// The notification-dot refreshes the hero replies ask for. The dot manager lives above the
// heroes feature, so it assigns these slots at start-up; an empty slot is inert.
#pragma once

#include <functional>

namespace features::heroes {

struct HeroDotHooks {
    std::function<void()> onRefreshInfo;
    std::function<void()> onRefreshXinji;
    // Given true (the member count did not change) the dot manager leaves the equipment dots.
    std::function<void(bool sameMemberCount)> onEquipChangeRefresh;
    std::function<void(bool force)> onRefreshAll;
    std::function<void()> setSoulCombine;
    // Whether some soul can be combined into a hero, as last computed (the roster's tab dot).
    std::function<bool()> getSoulCombineState;
    // Whether an awakening piece can be composed, down its recipe tree, from what the bag holds
    // (the awakening slots' and materials' compose marks).
    std::function<bool(int itemId)> onCheckZbCombine;
};

HeroDotHooks& heroDotHooks();
void resetHeroDotHooks();

}  // namespace features::heroes

/*
 * Holds one shared table of callbacks that the friend screen can call without depending on the
 * module that fills it. Callers reach it through friendServices(), and the reset hook and the slot
 * declaration below work on the same object.
 */
#include "features/social/friend_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::social {

namespace {

FriendServices& storage() {
    static FriendServices services;
    return services;
}

}  // namespace

FriendServices& friendServices() { return storage(); }

// Assigns over the object, so references handed out earlier stay valid but find an empty callback.
void resetFriendServices() { storage() = FriendServices{}; }

}  // namespace features::social

namespace {
[[maybe_unused]] const bool kFiledFriendServices = features::base::services().onReset(
    "features::FriendServices", [] { features::social::resetFriendServices(); });

// The slots of the struct, each with the module that installs it.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::social::FriendServices>("features::FriendServices",
                                                      &features::social::friendServices)
        .slot("computeFriendDots", "features/home",
              &features::social::FriendServices::computeFriendDots)
        .declare();
});
}  // namespace

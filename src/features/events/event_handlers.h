// The replies of the holiday and operation events. Apart from the two holiday camp caches and
// the lucky cat's offer they keep nothing: each puts its reply (or the fields its screen reads)
// into a bundle and posts the event's local message, or opens the gain popup.
#pragma once

#include <functional>

namespace module_drop {
class PBDropList;
}

namespace features::events {

// The dots that follow the events' replies; the dot engine sits above the events, so it fills
// these at start-up.
struct EventDotHooks {
    // After a lucky cat offer: the equipment dots and the activity-battles dot.
    std::function<void()> afterLuckyCatOffer;
};
EventDotHooks& eventDotHooks();

// Registers every reply of the events for the next network manager built, the events'
// entries and slots, and the clearing of their caches at logout.
void installEventHandlers();

// Opens the gained-items popup on the drop.
void showGain(const module_drop::PBDropList& drop);

}  // namespace features::events

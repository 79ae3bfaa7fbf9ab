// What the platform bridge reads of the activities: the time list of an activity the server
// listed (the local notifications schedule from it) and the gift-code error table's texts.
#pragma once

namespace features::activities {

// Points `platform::platformServices()`' `activityTimes` at the activity registry and
// `giftCodeErrorText` at the gift-code error table.
void installActivityPlatformSlots();

}  // namespace features::activities

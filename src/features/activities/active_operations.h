// The per-type operations of the activity registry: what an activity type needs beyond its
// default start/end timer when the server adds, updates or withdraws it (timers at times the
// server passes in the record's numbers, reminders before a deadline, the daily full refresh,
// the local notifications, gift requests, the closing of open screens). The registry fills its
// two tables from here the first time it applies a list; nothing else adds operations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "protocol/module_core.pb.h"

namespace features::activities {

using ActiveOperationTable =
    std::map<int, std::function<void(int type, const module_core::PBActiveOpen&)>>;

class ActiveRegisterOperationManager {
public:
    // The twelve register operations (types 11, 25, 26, 23, 28, 36, 53, 54, 56, 57, 64, 70).
    static void RegisterOperation(ActiveOperationTable& table);
    // One daily full refresh under `name` at the server time: the registry keeps only the
    // sign-in and level-award cells (the screens get ACTIVE_DATA_REFRESH with the removed ids),
    // then every activity is asked for again.
    static void fullRefresh(const std::string& name, int64_t targetTime);
};

class ActiveUnregisterOperationManager {
public:
    // The eleven unregister operations (types 11, 25, 26, 23, 28, 36, 53, 54, 56, 8, 9).
    static void UnregisterOperation(ActiveOperationTable& table);
};

namespace active_request {
// Request 11296: the sign-in awards.
bool ReqSignInInfo();
// Request 11265: the new-player login gifts.
bool GetNewHandGiftInfo();
}  // namespace active_request

}  // namespace features::activities

// A campaign button's guard: the shared request guard, armed when the request goes out and
// released by the reply (release()), by any server error notice, by its screen's end (it is a
// member of the screen) or after a time-out on unscaled time.
#pragma once

#include <string>

#include "net/pending_request.h"

namespace features {

class PendingAction : public net::PendingRequest {
public:
    static constexpr double kDefaultTimeout = 10.0;

    explicit PendingAction(std::string name, double timeoutSeconds = kDefaultTimeout)
        : net::PendingRequest({}, timeoutSeconds, std::move(name)) {}

    // Arms the guard and returns true; false (the tap is ignored) while armed.
    bool tryArm() { return begin(); }
    bool armed() const { return pending(); }
};

}  // namespace features

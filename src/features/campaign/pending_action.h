// The guard of a button that spends something or starts a fight: armed when its request goes
// out, released by the reply (release()), by any server error notice, by its owner's end (the
// guard is a member of the screen) or after a time-out on unscaled time. While armed, taps are
// ignored.
#pragma once

#include <string>

#include "engine/subscription.h"

namespace features {

class PendingAction {
public:
    static constexpr double kDefaultTimeout = 10.0;

    explicit PendingAction(std::string name, double timeoutSeconds = kDefaultTimeout);
    PendingAction(const PendingAction&) = delete;
    PendingAction& operator=(const PendingAction&) = delete;

    // Arms the guard and returns true; false (the tap is ignored, one debug line) while armed.
    bool tryArm();
    void release();
    bool armed() const;

private:
    static double now();

    std::string m_name;
    double m_timeout;
    double m_armedAt = 0;
    bool m_armed = false;
    engine::Subscription m_errorSub;
};

}  // namespace features

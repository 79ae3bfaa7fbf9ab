// The one guard for requests that spend something, change what the player owns or start a
// fight: while such a request is on its way, a second one is refused. The guard opens again on
// a local message its reply posts, on any server refusal (ON_SERVER_ERROR, also posted when the
// connection is lost and a reconnect is offered), after an optional time-out on unscaled time,
// or when its owner lets it go (a member of a screen goes with the screen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/subscription.h"

namespace net {

class PendingRequest {
public:
    // `releasedBy`: the local messages that mean the reply has been handled. `timeoutSeconds`
    // 0: no time-out. `name` names the guard in its log line.
    explicit PendingRequest(std::vector<int32_t> releasedBy = {}, double timeoutSeconds = 0,
                            std::string name = {});
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    // True while a request is on its way (and its time-out, if any, has not passed).
    bool pending() const;
    // Runs `send` and closes the guard when nothing is pending (a request the network client
    // queues counts as sent: it goes out once connected). False, with nothing sent, while a
    // request is pending.
    bool send(const std::function<void()>& send);
    // Closes the guard for a request the caller sends itself; false (one debug line) while a
    // request is pending.
    bool begin();
    // Opens the guard (the owner saw the outcome some other way).
    void release();

private:
    static double now();

    std::vector<int32_t> m_releasedBy;
    double m_timeout;
    std::string m_name;
    bool m_pending = false;
    double m_since = 0;
    engine::Subscriptions m_subs;
};

}  // namespace net

// The one guard for requests that spend something or change what the player owns: while such a
// request is on its way, a second one is refused. The guard opens again on the local message
// that its reply posts, on any server refusal (ON_SERVER_ERROR, also posted when the connection
// is lost and a reconnect is offered) or when its owner lets it go.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/subscription.h"

namespace net {

class PendingRequest {
public:
    // `releasedBy`: the local messages that mean the reply has been handled.
    explicit PendingRequest(std::vector<int32_t> releasedBy);

    bool pending() const { return m_pending; }
    // Runs `send` and closes the guard when nothing is pending (a request the network client
    // queues counts as sent: it goes out once connected). False, with nothing sent, while a
    // request is pending.
    bool send(const std::function<void()>& send);
    // Opens the guard (the owner saw the outcome some other way).
    void release();

private:
    std::vector<int32_t> m_releasedBy;
    bool m_pending = false;
    engine::Subscriptions m_subs;
};

}  // namespace net

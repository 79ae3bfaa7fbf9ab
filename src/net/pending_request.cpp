/*
 * Keeps a second request from going out while the first awaits its outcome. begin() closes the
 * guard and subscribes to the opening messages; their shared handler calls release(), which opens
 * it and drops the subscriptions.
 */
#include "net/pending_request.h"

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/world.h"

namespace net {

PendingRequest::PendingRequest(std::vector<int32_t> releasedBy, double timeoutSeconds,
                               std::string name)
    : m_releasedBy(std::move(releasedBy)), m_timeout(timeoutSeconds), m_name(std::move(name)) {}

// Without a world the clock stands at 0, so a time-out does not run down.
double PendingRequest::now() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().unscaledTime() : 0.0;
}

// A passed time-out changes the answer but leaves m_pending and the subscriptions until the next
// begin() or release(). With a time-out of 5 and a start at 12.0, the guard is open again from
// 17.0.
bool PendingRequest::pending() const {
    return m_pending && (m_timeout <= 0 || now() - m_since < m_timeout);
}

bool PendingRequest::begin() {
    if (pending()) {
        engine::Log::debugf("{}: waiting for the reply, the request is not sent again",
                            m_name.empty() ? std::string("request") : m_name);
        return false;
    }
    // Listening starts before the caller sends: a reply handled at once must open the guard too.
    m_subs.reset();
    m_pending = true;
    m_since = now();
    core::MsgManager& bus = core::MsgManager::Instance();
    // Capturing this relies on m_subs ending with the guard, and on the guard being non-copyable.
    auto open = [this](int32_t, const core::BundlePtr&) { release(); };
    for (int32_t id : m_releasedBy) m_subs += bus.subscribe(id, open, nullptr, "PendingRequest");
    m_subs += bus.subscribe(core::MsgID::ON_SERVER_ERROR, open, nullptr, "PendingRequest");
    return true;
}

bool PendingRequest::send(const std::function<void()>& send) {
    if (!begin()) return false;
    send();
    return true;
}

void PendingRequest::release() {
    m_pending = false;
    m_subs.reset();
}

}  // namespace net

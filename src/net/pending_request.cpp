#include "net/pending_request.h"

#include "core/msg_id.h"
#include "core/msg_manager.h"

namespace net {

PendingRequest::PendingRequest(std::vector<int32_t> releasedBy)
    : m_releasedBy(std::move(releasedBy)) {}

bool PendingRequest::send(const std::function<void()>& send) {
    if (m_pending) return false;
    // Listening starts before the send: a reply handled inside it must open the guard too.
    m_pending = true;
    core::MsgManager& bus = core::MsgManager::Instance();
    auto open = [this](int32_t, const core::BundlePtr&) { release(); };
    for (int32_t id : m_releasedBy) m_subs += bus.subscribe(id, open, nullptr, "PendingRequest");
    m_subs += bus.subscribe(core::MsgID::ON_SERVER_ERROR, open, nullptr, "PendingRequest");
    send();
    return true;
}

void PendingRequest::release() {
    m_pending = false;
    m_subs.reset();
}

}  // namespace net

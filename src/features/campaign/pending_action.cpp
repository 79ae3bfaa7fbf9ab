/*
 * Timed guard that lets one request be pending at a time. tryArm() records the start time and
 * listens for server errors, while armed() compares elapsed unscaled time with the time-out and
 * release() ends the wait early.
 */
#include "features/campaign/pending_action.h"

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/world.h"

namespace features {

PendingAction::PendingAction(std::string name, double timeoutSeconds)
    : m_name(std::move(name)), m_timeout(timeoutSeconds) {}

double PendingAction::now() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().unscaledTime() : 0.0;
}

// With a 10-second time-out armed at 50, this holds until just before 60; m_armed itself stays set
// after expiry.
bool PendingAction::armed() const {
    return m_armed && now() - m_armedAt < m_timeout;
}

bool PendingAction::tryArm() {
    if (armed()) {
        engine::Log::debugf("{}: waiting for the reply, tap ignored", m_name);
        return false;
    }
    m_armed = true;
    m_armedAt = now();
    // Any error notice from the server ends the wait.
    m_errorSub = core::MsgManager::Instance().subscribe(
        core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { release(); },
        nullptr, "pending " + m_name);
    return true;
}

void PendingAction::release() {
    m_armed = false;
    m_errorSub.reset();
}

}  // namespace features

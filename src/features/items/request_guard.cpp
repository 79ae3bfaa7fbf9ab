#include "features/items/request_guard.h"

#include <algorithm>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"

namespace features {

bool RequestGuard::tryBegin(std::string_view key, std::vector<int32_t> releasedBy) {
    std::string name(key);
    if (m_pending.count(name) != 0) {
        engine::Log::info("request " + name + " is still waiting for its answer");
        return false;
    }
    listen(core::MsgID::ON_SERVER_ERROR);
    for (int32_t id : releasedBy) listen(id);
    m_pending.emplace(std::move(name), std::move(releasedBy));
    return true;
}

void RequestGuard::release(std::string_view key) {
    m_pending.erase(std::string(key));
}

bool RequestGuard::pending(std::string_view key) const {
    return m_pending.count(std::string(key)) != 0;
}

void RequestGuard::releaseAll() {
    m_pending.clear();
}

void RequestGuard::listen(int32_t msgId) {
    auto it = m_subs.find(msgId);
    if (it != m_subs.end() && it->second.connected()) return;
    m_subs[msgId] = core::MsgManager::Instance().subscribe(
        msgId, [this](int32_t id, const core::BundlePtr&) { onMessage(id); }, nullptr,
        "RequestGuard");
}

void RequestGuard::onMessage(int32_t msgId) {
    if (msgId == core::MsgID::ON_SERVER_ERROR) {
        releaseAll();
        return;
    }
    std::erase_if(m_pending, [msgId](const auto& entry) {
        return std::find(entry.second.begin(), entry.second.end(), msgId) != entry.second.end();
    });
}

}  // namespace features

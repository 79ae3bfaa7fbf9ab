#include "features/items/request_guard.h"

#include "engine/log.h"

namespace features::items {

bool RequestGuard::begin(std::string_view key, std::vector<int32_t> releasedBy) {
    if (pending(key)) {
        engine::Log::info("request " + std::string(key) + " is still waiting for its answer");
        return false;
    }
    // A fresh guard each time: the messages that release it are the ones of this request.
    auto guard = std::make_unique<net::PendingRequest>(std::move(releasedBy), 0, std::string(key));
    guard->begin();
    m_guards[std::string(key)] = std::move(guard);
    return true;
}

void RequestGuard::release(std::string_view key) {
    if (auto it = m_guards.find(key); it != m_guards.end()) it->second->release();
}

bool RequestGuard::pending(std::string_view key) const {
    auto it = m_guards.find(key);
    return it != m_guards.end() && it->second->pending();
}

void RequestGuard::releaseAll() {
    for (auto& [key, guard] : m_guards) guard->release();
}

}  // namespace features::items

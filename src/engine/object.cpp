#include "engine/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_objectsFreed{0};

int32_t nextInstanceId() {
    // Counts down from -2 in steps of 2 like runtime-made objects of the engine this stands
    // in for; ids are never reused within a process.
    static int32_t next = 0;
    next -= 2;
    return next;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : m_instanceId(nextInstanceId()),
      m_name(std::move(name)),
      m_life(std::make_shared<detail::ObjectLife>()) {
    m_life->target = this;
}

Object::~Object() {
    m_life->alive = false;
    m_life->target = nullptr;
    g_objectsFreed.fetch_add(1, std::memory_order_relaxed);
}

namespace detail {
std::uint64_t objectsFreed() {
    return g_objectsFreed.load(std::memory_order_relaxed);
}
}  // namespace detail

}  // namespace engine

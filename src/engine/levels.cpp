/*
 * Swaps the world's objects for those of a named level, in two steps. loadAsync only queues a
 * request stamped with the current frame; processDue, called in a later frame, hands it to swapTo,
 * which destroys the old roots and runs the builder. Caller and queue share one LevelLoad, so the
 * caller sees completion by polling it.
 */
#include "engine/levels.h"

#include "engine/log.h"
#include "engine/safe_call.h"
#include "engine/world.h"

namespace engine {

Levels::Levels(World& world) : m_world(world) {
    registerLevel("empty2", [](World&) {});
}

void Levels::registerLevel(std::string name, Builder builder) {
    if (name.empty()) {
        Log::error("Levels: a level needs a name; not registered");
        return;
    }
    m_builders[std::move(name)] = std::move(builder);
}

bool Levels::has(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

std::vector<std::string> Levels::names() const {
    std::vector<std::string> out;
    for (const auto& [name, builder] : m_builders) out.push_back(name);
    return out;
}

std::shared_ptr<LevelLoad> Levels::loadAsync(std::string name) {
    auto load = std::make_shared<LevelLoad>(name);
    if (!has(name)) {
        Log::errorf("Level '{}' is not registered; nothing loaded", name);
        load->m_error = "level '" + name + "' is not registered";
        load->m_done = true;
        return load;
    }
    load->m_requestFrame = m_world.time().frameCount();
    m_pending.push_back(load);
    return load;
}

void Levels::processDue() {
    int64_t frame = m_world.time().frameCount();
    std::vector<std::shared_ptr<LevelLoad>> due;
    std::vector<std::shared_ptr<LevelLoad>> later;
    // A request stamped 10 waits while the frame is 10 and runs at 11. Several due requests run in
    // the order asked, each replacing the one before.
    for (auto& load : m_pending) {
        (load->m_requestFrame < frame ? due : later).push_back(load);
    }
    m_pending = std::move(later);
    // Loads asked for by a builder below land in m_pending for a later frame.
    for (auto& load : due) swapTo(*load);
}

void Levels::swapTo(LevelLoad& load) {
    // Collected first, so that destruction cannot disturb the walk over the roots.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : m_world.roots()) {
        if (!root->isPersistent()) doomed.emplace_back(root);
    }
    for (const Ref<GameObject>& root : doomed) {
        // Destroying an earlier root may already have taken this one along.
        if (GameObject* r = root.get()) m_world.destroyNow(r);
    }
    m_current = load.levelName();
    ++m_swaps;
    auto it = m_builders.find(load.levelName());
    if (it != m_builders.end() && it->second) {
        // A copy, because the builder may register its own name again while it runs.
        Builder builder = it->second;
        safeCall("level builder '" + load.levelName() + "'", [&] { builder(m_world); });
    }
    load.m_done = true;
    Log::debugf("Level '{}' loaded", load.levelName());
}

}  // namespace engine

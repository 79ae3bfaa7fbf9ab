// Levels (scenes) by name: a registry of builder functions and the asynchronous load that
// replaces the current level's objects with a new level's, sparing persistent roots.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async.h"

namespace engine {

class World;

// The operation a level load returns: done once the swap happened (or at once, with an error,
// for an unknown level).
class LevelLoad : public AsyncOperation {
public:
    explicit LevelLoad(std::string levelName) : m_levelName(std::move(levelName)) {}
    bool isDone() const override { return m_done; }
    std::string error() const override { return m_error; }
    const std::string& levelName() const { return m_levelName; }

private:
    friend class Levels;
    std::string m_levelName;
    std::string m_error;
    bool m_done = false;
    int64_t m_requestFrame = 0;
};

class Levels {
public:
    using Builder = std::function<void(World&)>;

    // "empty2" (nothing in it) is always registered.
    explicit Levels(World& world);

    // Replaces an earlier builder of the same name.
    void registerLevel(std::string name, Builder builder);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    // The last level loaded; empty before the first load.
    const std::string& currentLevel() const { return m_current; }
    // How many swaps have happened: what was placed in a level is gone once this has moved on.
    uint64_t swapCount() const { return m_swaps; }

    // Asks for a swap in a later frame: at the end of that frame's Destroy phase every root not
    // marked persistent is destroyed (callbacks first) and the level's builder runs. Unknown
    // names give an error line and an operation that is done with an error.
    std::shared_ptr<LevelLoad> loadAsync(std::string name);
    bool loading() const { return !m_pending.empty(); }

    // The world's Destroy phase.
    void processDue();

private:
    void swapTo(LevelLoad& load);

    World& m_world;
    std::map<std::string, Builder, std::less<>> m_builders;
    std::vector<std::shared_ptr<LevelLoad>> m_pending;
    std::string m_current;
    uint64_t m_swaps = 0;
};

}  // namespace engine

// One door to a layer's process-wide state. Each layer (engine, gui, core, script, config, net,
// platform, assets, battle, ui, app, features, features::home, guide) has one `services()` object;
// every piece of state the layer keeps between calls (a manager's instance, a table of installed
// hooks, a cache, a registry filled by tests) files its reset there, once, from the file that holds
// it. `reset()` puts one layer back to its defaults; `resetAllServices()` puts every layer the
// program links back, upper layers first, which is all a test fixture calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame.h"

namespace engine {

class Services {
public:
    // rank: the layer's place in the dependency chain; a higher rank resets first, so a screen's
    // state goes before the network client's, and that before the engine's.
    Services(std::string layer, int rank);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const std::string& layer() const { return m_layer; }
    int rank() const { return m_rank; }

    // Files how one piece of this layer's state goes back to its default. A name filed again
    // keeps its place and takes the newer step. Returns true, so a file can file its piece at
    // load time: `const bool kFiled = services().onReset("name", &reset);`.
    bool onReset(std::string name, std::function<void()> reset);

    // A piece of state held by this object itself: made on first use with T's default
    // constructor, and put back to a default T by reset(). One T per name.
    template <typename T>
    T& own(const std::string& name) {
        for (const Owned& o : m_owned)
            if (o.name == name) return *static_cast<T*>(o.object.get());
        auto object = std::make_shared<T>();
        T* raw = object.get();
        m_owned.push_back(Owned{name, object});
        onReset(name, [raw] { *raw = T{}; });
        return *raw;
    }

    // Every piece back to its default, the last filed first (a piece filed during the reset, by a
    // destructor that reached a manager again, is reset too).
    void reset();

    // The names of the pieces filed, in filing order.
    std::vector<std::string> names() const;

private:
    struct Piece {
        std::string name;
        std::function<void()> reset;
    };
    struct Owned {
        std::string name;
        std::shared_ptr<void> object;
    };
    std::string m_layer;
    int m_rank = 0;
    std::vector<Piece> m_pieces;
    std::vector<Owned> m_owned;
};

// The engine's own state: folders, preferences, web requests, registered templates and
// resources, render and device settings.
Services& services();

// Every layer's services object made in this process, highest rank first.
std::vector<Services*> allServices();

// Resets every layer, highest rank first. The one call a test fixture makes.
void resetAllServices();

// A service every world drives without naming it: a frame hook in `phase` (when `onFrame` is set)
// and a quit hook (when `onQuit` is set). The file that holds the service adds it at load time;
// each world made afterwards installs every one, in the order they were added, before its own
// hooks. Returns true (for a load-time constant).
struct WorldService {
    std::string name;
    FramePhase phase = FramePhase::Routines;
    std::function<void()> onFrame;
    std::function<void()> onQuit;
};
bool addWorldService(WorldService service);
const std::vector<WorldService>& worldServices();

}  // namespace engine

// The world: the tree of scene objects, the clock, the frame loop in its fixed order, routines,
// delayed calls, destruction, levels and the few device facts the game reads (screen size,
// random numbers, playing state). One world is current at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/frame.h"
#include "engine/game_object.h"
#include "engine/levels.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/subscription.h"
#include "engine/time.h"

namespace engine {

// Seedable uniform numbers, the same sequence on every platform for a seed.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(uint32_t seed) { m_engine.seed(seed); }
    // [0, n); 0 when n <= 0.
    int range(int n);
    // [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [0, 1).
    float value();
    // [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    std::mt19937 m_engine;
};

class World {
public:
    // The new world becomes current; the previous one is current again when it is destroyed.
    World();
    // Destroys every object (callbacks run), routine, delayed call and hook.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world. When none was made, a process-wide default world is created (with a
    // warning line); tests and the executable construct their own.
    static World& current();
    static World* currentOrNull();

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }

    // ---- the frame loop ----
    // One frame of dt unscaled seconds, in the order of FramePhase. Not reentrant.
    void step(double dt);
    void runFrames(int count, double dt);
    // Frames at the target frame rate.
    void runFrames(int count);
    // Frames of frameDt until at least `seconds` of unscaled time have passed.
    void advance(double seconds, double frameDt);
    // Frames of frameDt until the predicate holds (checked before each frame and after the
    // last) or timeoutSeconds of unscaled time have passed. True when it came true.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds, double frameDt);
    bool inFrame() const { return m_inFrame; }
    // The phase running now; meaningful while inFrame().
    FramePhase phase() const { return m_phase; }

    // Calls fn in every frame in the phase, before the engine's own work of that phase, in
    // registration order. Returns an id for removeFrameHook; removal inside a hook is safe.
    int addFrameHook(FramePhase phase, std::string name, std::function<void()> fn);
    void removeFrameHook(int id);
    // The same hook held as a subscription: it is removed when the subscription goes.
    Subscription subscribeFrameHook(FramePhase phase, std::string name, std::function<void()> fn);
    // Runs fn once in quit(), after every component's onApplicationQuit, in registration order.
    // The world registers the saving of preferences here itself.
    Subscription subscribeQuitHook(std::string name, std::function<void()> fn);

    // ---- objects ----
    std::vector<GameObject*> roots() const;
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    // First active object with the name (or path, see GameObject::find).
    GameObject* find(std::string_view nameOrPath) const;
    // Every live component of the type (base types match), in creation order; components of
    // objects inactive in the hierarchy only when includeInactive.
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const;
    // Live components in the world, for inspection and benchmarks.
    int componentCount() const;
    // A number that changes whenever the tree's shape changes: an object created, moved under
    // another parent or destroyed, a component added or destroyed. Caches of what lies above an
    // object (the UI toolkit's panel of each widget) are valid while it stays the same.
    uint64_t structureVersion() const { return m_structureVersion; }
    void structureChanged() { ++m_structureVersion; }
    // A number that changes whenever a transform of the world is moved, turned or scaled (or
    // its world matrix may have changed for another reason): while it and the structure version
    // stay the same, every world matrix is as it was.
    uint64_t transformVersion() const { return m_transformVersion; }
    void transformChanged() { ++m_transformVersion; }

    // ---- destruction ----
    // See engine::destroy and engine::destroyNow.
    void destroy(Object* object, double delaySeconds = 0);
    void destroyNow(Object* object);
    // Runs the deferred destroys now (the Destroy phase's work; tests between frames).
    void processDestroys();
    // The delayed destroys not yet due whose target is the object, lies under it, or is a
    // component of such an object, in the order they were asked for: each will still change
    // what the object's subtree holds.
    std::vector<const Object*> delayedDestroysUnder(const GameObject& root) const;

    // ---- application ----
    // onApplicationPause(paused) to every active component.
    void sendApplicationPause(bool paused);
    // onApplicationQuit to every active component; then the world stops playing.
    void quit();
    bool quitRequested() const { return m_quitRequested; }
    bool isPlaying() const { return m_playing; }
    void setPlaying(bool playing) { m_playing = playing; }

    // Screen size in pixels, 640 x 960 unless set. screenSizeChanged is true for the frame in
    // which a new size is first seen (compared at the start of every frame).
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    void setScreenSize(int width, int height);
    bool screenSizeChanged() const { return m_screenChanged; }

    Random& random() { return m_random; }
    Levels& levels() { return m_levels; }
    RoutineScheduler& routines() { return m_routines; }

    // Shorthand for levels().loadAsync.
    std::shared_ptr<LevelLoad> loadLevelAsync(std::string name) {
        return m_levels.loadAsync(std::move(name));
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Levels;
    friend class LifecycleBatch;

    struct FrameHook {
        FramePhase phase = FramePhase::Input;
        std::string name;
        std::function<void()> fn;
    };
    struct Invoke {
        Ref<Behaviour> owner;
        double due = 0;
        double interval = 0;  // 0: once
        std::function<void()> fn;
        std::string name;  // empty: unnamed
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    void runPhase(FramePhase phase);
    void runHooks(FramePhase phase);
    void runStarts();
    enum class Pass { Fixed, Update, Late };
    static constexpr uint8_t kPassBits[3] = {framePass::kFixed, framePass::kUpdate,
                                             framePass::kLate};
    void runPass(Pass pass);
    void runInvokes();
    void compact();

    void adoptRoot(std::unique_ptr<GameObject> object);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    // Brings awake/onEnable/onDisable of one component in line with its flags.
    void sync(Component& component);
    void syncAll(std::vector<Ref<Component>>& components);
    void markSubtreeDestroyed(GameObject& object);
    void markComponentDestroyed(Component& component);
    // Runs onDisable/onDestroy of the object's subtree (or of the component) and frees it.
    void finishDestroy(Object* object);
    void runDestroyCallbacks(GameObject& object);
    void runDestroyCallbacks(Component& component);
    void freeObject(GameObject& object);
    void freeComponent(Component& component);
    std::unique_ptr<GameObject> detach(GameObject& object);

    int addInvoke(Behaviour& owner, double delay, double interval, std::function<void()> fn,
                  std::string name = {});
    void cancelInvoke(int id);
    void cancelInvokes(const Behaviour& owner);
    // Named calls only; an empty name matches none.
    int cancelInvokes(const Behaviour& owner, std::string_view name);
    bool isInvoking(const Behaviour& owner) const;
    bool isInvoking(const Behaviour& owner, std::string_view name) const;

    World* m_previous = nullptr;
    Time m_time;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    // Every attached component in creation order; null where one was freed (compacted at the
    // end of a frame that freed one).
    std::vector<Component*> m_components;
    // What each pass walks (indexed by Pass): the components whose class answers it, in
    // creation order; null where one was freed. A Transform is in none.
    std::vector<Component*> m_passComponents[3];
    // A component was freed since the last compaction.
    bool m_componentFreed = false;
    int m_liveComponents = 0;
    uint64_t m_structureVersion = 0;
    uint64_t m_transformVersion = 0;
    std::vector<Ref<Component>> m_pendingStarts;
    HookList<FrameHook> m_hooks;
    HookList<FrameHook> m_quitHooks;  // phase unused
    HookList<Invoke> m_invokes;
    std::vector<DelayedDestroy> m_delayedDestroys;
    // Objects marked destroyed whose callbacks and memory wait for the Destroy phase.
    std::vector<std::pair<std::shared_ptr<detail::ObjectLife>, Object*>> m_destroyQueue;
    std::vector<Ref<Component>> m_batchedSyncs;
    int m_batchDepth = 0;
    bool m_inFrame = false;
    bool m_tearingDown = false;
    FramePhase m_phase = FramePhase::Input;
    bool m_quitRequested = false;
    bool m_playing = true;
    int m_screenWidth = 640;
    int m_screenHeight = 960;
    int m_seenScreenWidth = 640;
    int m_seenScreenHeight = 960;
    bool m_screenChanged = false;
    Random m_random;
    RoutineScheduler m_routines;
    Levels m_levels;
};

// Holds back awake and onEnable (and every activation callback) of the current world while it
// lives; when the outermost batch ends they run, in the order they were asked for. Template
// instantiation and cloning build a whole tree and set its fields before any of it wakes.
class LifecycleBatch {
public:
    explicit LifecycleBatch(World& world = World::current());
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

private:
    World& m_world;
};

// Destroys an object, a component or an asset. At delay 0 the target is marked destroyed at
// once (every Ref to it, its subtree and their components reads false from now on), its
// routines and delayed calls stop, and in the Destroy phase its onDisable/onDestroy callbacks
// run (object before its children, components in order) and the memory goes. With a delay the
// same happens in the first Destroy phase at which that much scaled time has passed. Assets
// (objects that are neither scene objects nor components) are only marked destroyed. A
// Transform cannot be destroyed alone (error line). Null and destroyed targets are ignored.
void destroy(Object* object, double delaySeconds = 0);
// As destroy, with the callbacks and the freeing done before it returns. The caller must not
// touch the target afterwards.
void destroyNow(Object* object);

// The current world's findObjectsOfType.
template <typename T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return World::current().findObjectsOfType<T>(includeInactive);
}

// ---- templates ----

template <typename T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : m_components) {
        if (!c || c->isDestroyed()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(c)) out.push_back(typed);
    }
    return out;
}

template <typename T>
T* World::findObjectOfType(bool includeInactive) const {
    for (Component* c : m_components) {
        if (!c || c->isDestroyed()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(c)) return typed;
    }
    return nullptr;
}

}  // namespace engine

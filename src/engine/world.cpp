/*
 * Runs the frame loop of a world and the life cycle of its objects and components. step() takes
 * one frame through its phases in order, and each phase runs its hooks before its own work.
 * Components register into index-addressed lists, wait in a start queue, and then take part in the
 * passes they answer. Destruction has two stages: marking takes effect at once, while callbacks
 * and freeing wait for the Destroy phase unless destroyNow() is used. Callbacks may create or
 * destroy objects at nearly any point, so the walks here use indexes, weak references or life
 * handles, and freed slots stay null until compact().
 */
#include "engine/world.h"

#include "engine/resources.h"
#include "engine/services.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"
#include "engine/safe_call.h"
#include "engine/transform.h"

namespace engine {

namespace {
// The world that World::current() hands out. Constructing a world makes it current, and step()
// switches to the stepping world for the length of its frame.
World* g_current = nullptr;

// A pointer paired with the shared life record of its object. The record outlives the object and
// its target turns null when the object is freed, so present() must be checked before ptr is used.
template <typename T>
struct Held {
    std::shared_ptr<detail::ObjectLife> life;
    T* ptr;
    bool present() const { return life->target != nullptr; }
};
}  // namespace

// ---- Random ----

int Random::range(int n) {
    // An empty range gives 0 without drawing, so the random sequence does not advance.
    if (n <= 0) return 0;
    // Scales a 32-bit draw to 0..n-1 by multiplying and keeping the high half, without a division.
    // With n = 6, a draw of 0x80000000 gives (2^31 * 6) >> 32 = 3.
    return static_cast<int>((static_cast<uint64_t>(m_engine()) * static_cast<uint64_t>(n)) >> 32);
}

// The upper bound is left out: range(3, 7) adds 0..3 to 3 and gives 3 to 6. An empty or reversed
// range returns the lower bound without drawing.
int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + range(maxExclusive - minInclusive);
}

// Keeps the top 24 bits of a 32-bit draw, as many as a float holds exactly, and divides by 2^24. A
// draw of 0x80000000 becomes 8388608 / 16777216 = 0.5, and the largest result stays just below 1.
float Random::value() {
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

// Since value() stays below 1, the upper bound can come out only through float rounding.
float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// ---- life ----

World::World() : m_routines(*this), m_levels(*this) {
    // Remembers the world that was current before, so that the destructor can put it back.
    m_previous = g_current;
    g_current = this;
    // The engine's services a world drives (web requests polled once a frame before the routines
    // that may wait on them, preferences saved on quit) add themselves where they are defined.
    for (const WorldService& service : worldServices()) {
        if (service.onFrame) addFrameHook(service.phase, service.name, service.onFrame);
        if (service.onQuit)
            m_quitHooks.add(FrameHook{FramePhase::Destroy, "quit hook '" + service.name + "'",
                                      service.onQuit});
    }
}

// Pending work is dropped first, then queued destroys are finished, then the remaining roots are
// taken down one by one with their callbacks. The hooks go last, after those callbacks have run.
World::~World() {
    m_tearingDown = true;
    m_routines.clear();
    m_invokes.clear();
    m_delayedDestroys.clear();
    processDestroys();
    // Takes the front root afresh each time instead of iterating, because finishDestroy() removes
    // it from m_roots and callbacks may change the list as well.
    while (!m_roots.empty()) {
        GameObject* root = m_roots.front().get();
        markSubtreeDestroyed(*root);
        finishDestroy(root);
    }
    // Cleared a second time because the onDisable and onDestroy callbacks above may have started
    // routines or invokes.
    m_routines.clear();
    m_invokes.clear();
    m_hooks.clear();
    // Only a world that is still current restores its predecessor; destroying another one leaves
    // the current world alone.
    if (g_current == this) g_current = m_previous;
}

World& World::current() {
    if (!g_current) {
        Log::warning("World: no world was created; using the default world");
        // Never freed: objects may still point into it while the process exits.
        new World();
    }
    return *g_current;
}

World* World::currentOrNull() {
    return g_current;
}

// ---- frame loop ----

void World::step(double dt) {
    // Debug builds stop here; with asserts compiled out, the check below logs the nested call and
    // ignores it, so the running frame keeps its phase and time.
    assert(!m_inFrame && "World::step is not reentrant");
    if (m_inFrame) {
        Log::error("World::step called inside a frame; ignored");
        return;
    }
    // Callbacks of this frame must see this world through World::current(), even when another
    // world was current before the call.
    World* saved = g_current;
    g_current = this;
    m_inFrame = true;
    m_time.beginFrame(dt);
    // Compares with the size seen by the previous frame, so the flag holds for one whole frame. A
    // size set in the middle of a frame is reported by the next one.
    m_screenChanged = m_screenWidth != m_seenScreenWidth || m_screenHeight != m_seenScreenHeight;
    m_seenScreenWidth = m_screenWidth;
    m_seenScreenHeight = m_screenHeight;
    for (int p = 0; p < kFramePhaseCount; ++p) {
        m_phase = static_cast<FramePhase>(p);
        runPhase(m_phase);
    }
    m_inFrame = false;
    // Runs after the last phase because the passes walk their lists by index; closing gaps during
    // a pass would shift components under it.
    compact();
    g_current = saved;
}

// Hooks come first in each phase, so a hook can prepare what the components of the same phase
// read.
void World::runPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
        case FramePhase::Layout:
            runHooks(phase);
            break;
        case FramePhase::Start:
            runHooks(phase);
            runStarts();
            break;
        case FramePhase::FixedUpdate: {
            // A frame may owe no fixed step or several. Hooks and the pass run once for each step,
            // with the fixed-step flag set only around them.
            int steps = m_time.takeFixedSteps();
            for (int i = 0; i < steps; ++i) {
                m_time.setInFixedStep(true);
                runHooks(phase);
                runPass(Pass::Fixed);
                m_time.setInFixedStep(false);
            }
            break;
        }
        case FramePhase::Update:
            runHooks(phase);
            runPass(Pass::Update);
            break;
        case FramePhase::Routines:
            runHooks(phase);
            runInvokes();
            m_routines.resumeDue();
            break;
        case FramePhase::LateUpdate:
            runHooks(phase);
            runPass(Pass::Late);
            break;
        case FramePhase::EndOfFrame:
            runHooks(phase);
            m_routines.resumeEndOfFrame();
            break;
        case FramePhase::Destroy: {
            runHooks(phase);
            // The list is moved out and the entries not yet due are put back, so it is rebuilt
            // while it is walked. An entry whose target is gone is dropped.
            std::vector<DelayedDestroy> delayed = std::move(m_delayedDestroys);
            m_delayedDestroys.clear();
            for (auto& entry : delayed) {
                if (!entry.target) continue;
                if (m_time.time() + Time::kEpsilon >= entry.due) {
                    // Called without a delay, this only marks and queues the target; the
                    // processDestroys() below then frees it within the same frame.
                    destroy(entry.target.get());
                } else {
                    m_delayedDestroys.push_back(std::move(entry));
                }
            }
            processDestroys();
            m_levels.processDue();
            // Level changes may queue destroys of their own, so the queue is drained again before
            // the frame ends.
            processDestroys();
            break;
        }
    }
}

void World::runFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) step(dt);
}

void World::runFrames(int count) {
    runFrames(count, m_time.targetFrameInterval());
}

void World::advance(double seconds, double frameDt) {
    // Written as a negation so that NaN is refused too; a zero delta would never reach the end
    // time.
    if (!(frameDt > 0)) {
        Log::errorf("World::advance: frame delta {} is not positive", frameDt);
        return;
    }
    // Measured in unscaled time. The epsilon in the loop absorbs rounding: ten steps of 0.1 from
    // zero add up to slightly less than 1.0 and would otherwise cost an eleventh frame.
    double end = m_time.unscaledTime() + seconds;
    while (m_time.unscaledTime() + Time::kEpsilon < end) step(frameDt);
}

bool World::runUntil(const std::function<bool()>& predicate, double timeoutSeconds,
                     double frameDt) {
    // A condition that already holds returns before any frame runs and before the delta is
    // checked.
    if (predicate()) return true;
    if (!(frameDt > 0)) {
        Log::errorf("World::runUntil: frame delta {} is not positive", frameDt);
        return false;
    }
    double end = m_time.unscaledTime() + timeoutSeconds;
    while (m_time.unscaledTime() + Time::kEpsilon < end) {
        step(frameDt);
        if (predicate()) return true;
    }
    return false;
}

int World::addFrameHook(FramePhase phase, std::string name, std::function<void()> fn) {
    return m_hooks.add(FrameHook{phase, "frame hook '" + name + "'", std::move(fn)});
}

Subscription World::subscribeFrameHook(FramePhase phase, std::string name,
                                       std::function<void()> fn) {
    return m_hooks.subscribe(FrameHook{phase, "frame hook '" + name + "'", std::move(fn)});
}

Subscription World::subscribeQuitHook(std::string name, std::function<void()> fn) {
    return m_quitHooks.subscribe(FrameHook{FramePhase::Destroy, "quit hook '" + name + "'",
                                           std::move(fn)});
}

void World::removeFrameHook(int id) {
    m_hooks.remove(id);
}

// Hooks of all phases share one list and are filtered here, so those of one phase keep their order
// in that list. safeCall() gets the hook's name as its label.
void World::runHooks(FramePhase phase) {
    m_hooks.walk([phase](FrameHook& hook) {
        if (hook.phase != phase || !hook.fn) return;
        safeCall(hook.name, hook.fn);
    });
}

// Starts components that were created in an earlier frame and have had onEnable; the rest wait in
// the queue. One stamped with frame 7 waits while the count is 7 and can start once it is 8. A
// component that stays disabled remains queued until it is enabled.
void World::runStarts() {
    std::vector<Ref<Component>> pending = std::move(m_pendingStarts);
    m_pendingStarts.clear();
    std::vector<Ref<Component>> waiting;
    int64_t frame = m_time.frameCount();
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.get();
        if (!c || c->m_started) continue;
        if (c->m_createdFrame >= frame || !c->m_enableCalled) {
            waiting.push_back(ref);
            continue;
        }
        // Set before the call, so a start() that leads back here can not start the component
        // twice.
        c->m_started = true;
        safeCall(c, "start", [c] { c->start(); });
    }
    // Components made during these starts queued themselves meanwhile; they come after.
    waiting.insert(waiting.end(), m_pendingStarts.begin(), m_pendingStarts.end());
    // The queue is replaced only now, with the older waiting components ahead of those added
    // during the starts.
    m_pendingStarts = std::move(waiting);
}

void World::runPass(Pass pass) {
    // Components added meanwhile have not started, so the count taken here loses nothing.
    std::vector<Component*>& list = m_passComponents[static_cast<int>(pass)];
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A null slot is a component freed since the last compact(). The other tests keep
        // callbacks from running before start, while disabled, or between marking and freeing.
        if (!c || !c->m_started || !c->m_enableCalled || c->m_destroyMarked) continue;
        switch (pass) {
            case Pass::Fixed:
                safeCall(c, "fixedUpdate", [c] { c->fixedUpdate(); });
                break;
            case Pass::Update:
                safeCall(c, "update", [c] { c->update(); });
                break;
            case Pass::Late:
                safeCall(c, "lateUpdate", [c] { c->lateUpdate(); });
                break;
        }
    }
}

// Closes the gaps left by unregisterComponent() while keeping the order: [A, null, B] becomes [A,
// B] and the stored index of B goes from 2 to 1. Those indexes must be rewritten here, since
// unregistering looks a component up by them.
void World::compact() {
    if (m_componentFreed) {
        m_componentFreed = false;
        size_t out = 0;
        for (size_t i = 0; i < m_components.size(); ++i) {
            if (Component* c = m_components[i]) {
                c->m_registryIndex = out;
                m_components[out++] = c;
            }
        }
        m_components.resize(out);
        for (int p = 0; p < 3; ++p) {
            std::vector<Component*>& list = m_passComponents[p];
            out = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                if (Component* c = list[i]) {
                    c->m_passIndex[p] = out;
                    list[out++] = c;
                }
            }
            list.resize(out);
        }
    }
    // Drops queued starts whose component is gone, even when no registry slot was freed.
    if (!m_pendingStarts.empty()) std::erase_if(m_pendingStarts, [](const Ref<Component>& ref) { return !ref; });
}

// ---- objects ----

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) out.push_back(r.get());
    return out;
}

// A name without a slash is searched for under each root in order. A path picks roots by its first
// part and resolves the rest below them: "/A/B" looks for "B" under a root "A". Several roots may
// share a name, so the search goes on when the first one lacks the path. Destroyed and inactive
// roots are passed over for paths.
GameObject* World::find(std::string_view nameOrPath) const {
    auto live = [](const GameObject* o) { return !o->isDestroyed() && o->activeInHierarchy(); };
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (const auto& root : m_roots) {
            if (root->name() != first || !live(root.get())) continue;
            GameObject* found = root->findPath(rest);
            if (found && live(found)) return found;
        }
        return nullptr;
    }
    for (const auto& root : m_roots) {
        if (GameObject* found = root->findInChildren(nameOrPath, false)) return found;
    }
    return nullptr;
}

// Counted separately because m_components also holds null slots until compact().
int World::componentCount() const {
    return m_liveComponents;
}

void World::adoptRoot(std::unique_ptr<GameObject> object) {
    ++m_structureVersion;
    m_roots.push_back(std::move(object));
}

// Stamps the creation frame that runStarts() compares, and stores the component's position in each
// list so that unregistering needs no search.
void World::registerComponent(Component& component) {
    ++m_structureVersion;
    component.m_registryIndex = m_components.size();
    component.m_createdFrame = m_time.frameCount();
    m_components.push_back(&component);
    ++m_liveComponents;
    // A Transform has no frame callbacks; it never enters the start queue or the passes. Other
    // components enter the passes their class answers.
    if (!dynamic_cast<Transform*>(&component)) {
        for (int p = 0; p < 3; ++p) {
            if (!(component.m_framePasses & kPassBits[p])) continue;
            component.m_passIndex[p] = m_passComponents[p].size();
            m_passComponents[p].push_back(&component);
        }
        m_pendingStarts.emplace_back(&component);
    }
}

// Empties the slots instead of erasing them, because a pass may be walking the lists and other
// components rely on their stored indexes.
void World::unregisterComponent(Component& component) {
    ++m_structureVersion;
    size_t i = component.m_registryIndex;
    // The pointer is compared as well as the index, so a component that is not registered, or
    // already was removed, does not clear another's slot.
    if (i < m_components.size() && m_components[i] == &component) {
        m_components[i] = nullptr;
        --m_liveComponents;
        m_componentFreed = true;
    }
    for (int p = 0; p < 3; ++p) {
        std::vector<Component*>& list = m_passComponents[p];
        size_t at = component.m_passIndex[p];
        if (at < list.size() && list[at] == &component) list[at] = nullptr;
    }
}

// Takes the object out of its parent's children, or out of the roots, and passes ownership to the
// caller. Dropping the result frees the object.
std::unique_ptr<GameObject> World::detach(GameObject& object) {
    auto& list = object.m_parent ? object.m_parent->m_children : m_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    assert(false && "object missing from its parent's children");
    return nullptr;
}

// ---- life-cycle callbacks ----

void World::sync(Component& c) {
    // Inside a LifecycleBatch the work is only noted, and the outermost batch carries it out at
    // its end.
    if (m_batchDepth > 0) {
        m_batchedSyncs.emplace_back(&c);
        return;
    }
    if (c.isDestroyed() || !c.m_gameObject) return;
    // awake() may free the component, so the life record is held to find out without touching c.
    std::shared_ptr<detail::ObjectLife> life = c.life();
    GameObject& object = *c.m_gameObject;
    if (object.activeInHierarchy() && !c.m_awoken) {
        // This flag and m_enableCalled are set before their callbacks, so a nested sync() does not
        // repeat the call.
        c.m_awoken = true;
        safeCall(&c, "awake", [&c] { c.awake(); });
        if (!life->target || c.isDestroyed()) return;
    }
    bool live = c.m_awoken && object.activeInHierarchy() && c.enabled();
    if (live && !c.m_enableCalled) {
        c.m_enableCalled = true;
        safeCall(&c, "onEnable", [&c] { c.onEnable(); });
    } else if (!live && c.m_enableCalled) {
        c.m_enableCalled = false;
        // Routines and invokes stop only when the object itself goes inactive; disabling just the
        // component leaves them running.
        if (!object.activeInHierarchy()) {
            if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                m_routines.stopAll(*b);
                cancelInvokes(*b);
            }
        }
        safeCall(&c, "onDisable", [&c] { c.onDisable(); });
    }
}

void World::syncAll(std::vector<Ref<Component>>& components) {
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) sync(*c);
    }
}

// ---- destruction ----

void World::markComponentDestroyed(Component& component) {
    ++m_structureVersion;
    component.markDestroyed();
    // Makes runPass() skip the component from now on, although its memory stays until the destroy
    // is finished.
    component.m_destroyMarked = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        m_routines.stopAll(*b);
        cancelInvokes(*b);
    }
}

// Lists targets whose delayed destroy is still waiting and which belong under root. A component
// counts through the object holding it; other targets, such as assets, have no holder and are left
// out.
std::vector<const Object*> World::delayedDestroysUnder(const GameObject& root) const {
    std::vector<const Object*> pending;
    for (const DelayedDestroy& entry : m_delayedDestroys) {
        const Object* target = entry.target.get();
        if (!target) continue;
        const GameObject* holder = dynamic_cast<const GameObject*>(target);
        if (!holder) {
            if (const auto* component = dynamic_cast<const Component*>(target)) holder = component->gameObject();
        }
        if (holder && holder->isChildOf(root)) pending.push_back(target);
    }
    return pending;
}

// Marks the whole subtree and stops its routines and invokes, but runs neither onDisable nor
// onDestroy. finishDestroy() calls it again, so marking twice must stay harmless.
void World::markSubtreeDestroyed(GameObject& object) {
    ++m_structureVersion;
    object.markDestroyed();
    for (const auto& c : object.m_components) markComponentDestroyed(*c);
    for (const auto& child : object.m_children) markSubtreeDestroyed(*child);
}

// Marks at once and frees in the Destroy phase, so pointers to the target stay usable for the rest
// of the frame's earlier phases. A repeated call is ignored, which keeps a target from being
// queued twice. Assets are destroyed immediately.
void World::destroy(Object* object, double delaySeconds) {
    if (!object || object->isDestroyed()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::errorf(
            "destroy: the Transform of '{}' can not be destroyed alone; destroy the "
            "object instead",
            static_cast<Transform*>(object)->gameObject()->path());
        return;
    }
    if (delaySeconds > 0) {
        // A delayed target is not marked yet and lives on normally until its time. The weak
        // reference lets it be destroyed earlier by other means.
        m_delayedDestroys.push_back({Ref<Object>(object), m_time.time() + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        markSubtreeDestroyed(*go);
        // The life record goes into the queue with the pointer, so processDestroys() can tell
        // whether the object was freed in the meantime, for example by destroyNow().
        m_destroyQueue.emplace_back(go->life(), go);
    } else if (auto* c = dynamic_cast<Component*>(object); c && c->m_gameObject) {
        markComponentDestroyed(*c);
        m_destroyQueue.emplace_back(c->life(), c);
    } else if (auto* asset = dynamic_cast<Asset*>(object)) {
        asset->destroy();
    } else {
        object->markDestroyed();
    }
}

// Does not test for an earlier mark, so a target already queued by destroy() can still be freed at
// once. For objects and components the caller's pointer is no longer valid afterwards.
void World::destroyNow(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        destroy(object);  // refuses with the same line
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        markSubtreeDestroyed(*go);
        finishDestroy(go);
    } else if (auto* c = dynamic_cast<Component*>(object); c && c->m_gameObject) {
        markComponentDestroyed(*c);
        finishDestroy(c);
    } else if (auto* asset = dynamic_cast<Asset*>(object)) {
        asset->destroy();
    } else {
        object->markDestroyed();
    }
}

void World::processDestroys() {
    // Callbacks may queue more destroys while this runs. The size is read anew each round and the
    // entry is copied, since the vector may reallocate; added entries are handled in the same
    // call.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        auto [life, object] = m_destroyQueue[i];
        if (life->target) finishDestroy(object);
    }
    m_destroyQueue.clear();
}

void World::finishDestroy(Object* object) {
    // Held across the callbacks, which may free the object; after them only this record may be
    // read until it shows the object alive.
    std::shared_ptr<detail::ObjectLife> life = object->life();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        runDestroyCallbacks(*go);
        // Callbacks may have added to the subtree or freed it themselves.
        if (!life->target) return;
        // Objects and components added by the first round are marked and get their callbacks too.
        // Those already served are skipped through m_destroyCallbacksRun.
        markSubtreeDestroyed(*go);
        runDestroyCallbacks(*go);
        if (life->target) freeObject(*go);
    } else if (auto* c = static_cast<Component*>(object)) {
        runDestroyCallbacks(*c);
        if (life->target) freeComponent(*c);
    }
}

void World::runDestroyCallbacks(GameObject& object) {
    // Object before its children, components in order; taken first so that changes made by
    // the callbacks do not disturb the walk.
    std::vector<Held<Component>> order;
    // A generic lambda can not name itself, so it receives itself as a parameter to recurse. An
    // object with components A and B and a child with C gives the order A, B, C.
    auto collect = [&order](auto& self, GameObject& o) -> void {
        for (const auto& c : o.m_components) order.push_back({c->life(), c.get()});
        for (const auto& child : o.m_children) self(self, *child);
    };
    collect(collect, object);
    for (const auto& held : order) {
        if (held.present()) runDestroyCallbacks(*held.ptr);
    }
}

void World::runDestroyCallbacks(Component& c) {
    // Lets the callbacks run at most once, however many times the component is reached.
    if (c.m_destroyCallbacksRun) return;
    c.m_destroyCallbacksRun = true;
    std::shared_ptr<detail::ObjectLife> life = c.life();
    // onDisable pairs with an earlier onEnable and comes before onDestroy. A component that was
    // never awoken gets no onDestroy.
    if (c.m_enableCalled) {
        c.m_enableCalled = false;
        safeCall(&c, "onDisable", [&c] { c.onDisable(); });
        if (!life->target) return;
    }
    if (c.m_awoken) safeCall(&c, "onDestroy", [&c] { c.onDestroy(); });
}

void World::freeObject(GameObject& object) {
    ++m_structureVersion;
    // The object leaves its parent's list before it is freed, so its destructor does not run in
    // the middle of changing that list.
    std::unique_ptr<GameObject> owned = detach(object);
    owned.reset();
}

void World::freeComponent(Component& component) {
    GameObject& owner = *component.m_gameObject;
    for (auto it = owner.m_components.begin(); it != owner.m_components.end(); ++it) {
        if (it->get() == &component) {
            // Ownership is taken out of the slot first, so the component stays valid while it is
            // erased and unregistered and is freed last.
            std::unique_ptr<Component> owned = std::move(*it);
            owner.m_components.erase(it);
            unregisterComponent(component);
            owned.reset();
            return;
        }
    }
}

// ---- delayed calls ----

int World::addInvoke(Behaviour& owner, double delay, double interval, std::function<void()> fn,
                     std::string name) {
    if (owner.isDestroyed() || !owner.gameObject()->activeInHierarchy()) {
        Log::errorf("invoke: '{}' is inactive or destroyed; the call is dropped",
                    owner.gameObject()->path());
        return 0;
    }
    return m_invokes.add(Invoke{Ref<Behaviour>(&owner), m_time.time() + std::max(0.0, delay),
                                interval, std::move(fn), std::move(name)},
                         owner.life());
}

void World::cancelInvoke(int id) {
    m_invokes.remove(id);
}

void World::cancelInvokes(const Behaviour& owner) {
    // Compares the stored address, since markComponentDestroyed() calls this for an owner that is
    // already marked.
    m_invokes.removeAll([&owner](const Invoke& inv) { return inv.owner.rawPointer() == &owner; });
}

int World::cancelInvokes(const Behaviour& owner, std::string_view name) {
    // An empty name matches nothing, so unnamed invokes are not removed by accident.
    if (name.empty()) return 0;
    return m_invokes.removeAll([&](const Invoke& inv) {
        return inv.owner.rawPointer() == &owner && inv.name == name;
    });
}

bool World::isInvoking(const Behaviour& owner, std::string_view name) const {
    if (name.empty()) return false;
    bool found = false;
    m_invokes.forEach([&](int, const Invoke& inv) {
        found = found || (inv.owner.rawPointer() == &owner && inv.name == name);
    });
    return found;
}

bool World::isInvoking(const Behaviour& owner) const {
    bool found = false;
    m_invokes.forEach(
        [&](int, const Invoke& inv) { found = found || inv.owner.rawPointer() == &owner; });
    return found;
}

void World::runInvokes() {
    m_invokes.walk([this](int id, Invoke& inv) {
        Behaviour* owner = inv.owner.get();
        // The invokes of a vanished or inactive owner are removed, not paused.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            m_invokes.remove(id);
            return;
        }
        if (m_time.time() + Time::kEpsilon < inv.due) return;
        // Repeats advance from their due time, not from the current time, and run at most once a
        // frame. With due 1.0, interval 0.5 and time 2.2, the call runs now and falls due at 1.5,
        // so later frames catch up one call each.
        if (inv.interval > 0) {
            inv.due += inv.interval;
        } else {
            m_invokes.remove(id);
        }
        // The entry may have been removed just above, so the list must keep it alive until the
        // walk is past it.
        safeCall(owner, "invoke", inv.fn);
    });
}

// ---- application ----

void World::sendApplicationPause(bool paused) {
    // A snapshot of weak references, because a callback may add components to m_components or free
    // some that are still to come.
    std::vector<Ref<Component>> live;
    for (Component* c : m_components) {
        if (c && c->m_enableCalled && !c->isDestroyed()) live.emplace_back(c);
    }
    for (const Ref<Component>& ref : live) {
        if (Component* c = ref.get()) {
            safeCall(c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
        }
    }
}

// Works once; later calls return at once. Components hear of it while m_playing is still true, and
// the quit hooks run last, so a hook that saves state includes what components changed in
// onApplicationQuit.
void World::quit() {
    if (m_quitRequested) return;
    m_quitRequested = true;
    std::vector<Ref<Component>> live;
    for (Component* c : m_components) {
        if (c && c->m_enableCalled && !c->isDestroyed()) live.emplace_back(c);
    }
    for (const Ref<Component>& ref : live) {
        if (Component* c = ref.get()) {
            safeCall(c, "onApplicationQuit", [c] { c->onApplicationQuit(); });
        }
    }
    m_playing = false;
    m_quitHooks.walk([](FrameHook& hook) { safeCall(hook.name, hook.fn); });
}

// Only stores the size; step() notices the change at the start of the next frame. A size that is
// not positive leaves the old one in place.
void World::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::errorf("setScreenSize: {} x {} is not a screen size; keeping {} x {}", width, height,
                    m_screenWidth, m_screenHeight);
        return;
    }
    m_screenWidth = width;
    m_screenHeight = height;
}

// ---- batches ----

LifecycleBatch::LifecycleBatch(World& world) : m_world(world) {
    ++m_world.m_batchDepth;
}

LifecycleBatch::~LifecycleBatch() {
    // Batches nest, and only the outermost one goes on. The depth is 0 by then, so sync() acts
    // instead of queueing again.
    if (--m_world.m_batchDepth > 0) return;
    // A callback may open a batch of its own, which adds to this list and clears it when it ends.
    // So the size is checked each round and the reference is copied out. A component listed twice
    // is harmless, because sync() acts only on a difference.
    for (size_t i = 0; i < m_world.m_batchedSyncs.size(); ++i) {
        Ref<Component> ref = m_world.m_batchedSyncs[i];
        if (Component* c = ref.get()) m_world.sync(*c);
    }
    m_world.m_batchedSyncs.clear();
}

// ---- free functions ----

namespace {
// Objects and attached components name their own world. Anything else, such as an asset, goes to
// the current world, which is created if there is none.
World& worldOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return go->world();
    if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject()) return c->world();
    return World::current();
}
}  // namespace

void destroy(Object* object, double delaySeconds) {
    if (!object) return;
    worldOf(object).destroy(object, delaySeconds);
}

void destroyNow(Object* object) {
    if (!object) return;
    worldOf(object).destroyNow(object);
}

}  // namespace engine

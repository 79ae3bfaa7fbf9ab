/*
 * Turns queued input into the touches, keys and scroll of one frame at a time. Callers append
 * entries through the injection methods; once a frame processFrame() lets the feeders add more,
 * retires last frame's state, applies entries up to a break or an unfinished wait, and hands the
 * resulting events to the dispatchers. A map owns one Input per world, made on first use and
 * erased when the world drops its frame hook. The free functions at the end aim at an object's
 * collider and only queue touches, so their gesture plays out in later Input phases, not during
 * the call.
 */
#include "engine/input.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <memory>
#include <unordered_map>

#include "engine/ascii.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/safe_call.h"
#include "engine/world.h"

namespace engine {

namespace {

// The lists already hold lower-case names, because apply() lowers a key before storing it, so only
// the asked key is converted: "Escape" is looked up as "escape".
bool holds(const std::vector<std::string>& keys, std::string_view key) {
    std::string k = asciiLower(key);
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

std::unordered_map<World*, std::unique_ptr<Input>>& inputs() {
    static std::unordered_map<World*, std::unique_ptr<Input>> s;
    return s;
}

// Lives inside the world's frame hook: when the world drops its hooks, its input goes too, so
// a later world at the same address starts clean.
struct InputGuard {
    World* world;
    ~InputGuard() { inputs().erase(world); }
};

}  // namespace

// ---- access ----

Input::Input(World& world) : m_world(world) {}

Input& Input::current() {
    return of(World::current());
}

Input& Input::of(World& world) {
    if (Input* existing = find(world)) return *existing;
    // The temporary guard dies at the end of this statement and erases the world's entry, so the
    // emplace must come after it. The surviving guard is shared so that copies of the closure do
    // not each erase the entry when they go.
    auto guard = std::make_shared<InputGuard>(InputGuard{&world});
    Input& input = *inputs().emplace(&world, std::make_unique<Input>(world)).first->second;
    world.addFrameHook(FramePhase::Input, "input", [guard, &world] {
        if (Input* in = Input::find(world)) in->processFrame();
    });
    return input;
}

Input* Input::find(World& world) {
    auto it = inputs().find(&world);
    return it == inputs().end() ? nullptr : it->second.get();
}

// ---- injection ----

void Input::push(Entry entry) {
    m_queue.push_back(std::move(entry));
}

void Input::pushEvent(InputEvent event) {
    Entry e;
    e.kind = Entry::Kind::Event;
    e.event = std::move(event);
    push(std::move(e));
}

void Input::touchDown(int touchId, Vec2 screen) {
    pushEvent({InputEvent::Kind::TouchDown, touchId, screen, {}, 0});
}
void Input::touchMove(int touchId, Vec2 screen) {
    pushEvent({InputEvent::Kind::TouchMove, touchId, screen, {}, 0});
}
void Input::touchUp(int touchId, Vec2 screen) {
    pushEvent({InputEvent::Kind::TouchUp, touchId, screen, {}, 0});
}
void Input::keyDown(std::string_view key) {
    pushEvent({InputEvent::Kind::KeyDown, 0, m_pointer, std::string(key), 0});
}
void Input::keyUp(std::string_view key) {
    pushEvent({InputEvent::Kind::KeyUp, 0, m_pointer, std::string(key), 0});
}
// No break follows the release, so what is queued next lands in the same frame as the release.
void Input::pressKey(std::string_view key) {
    keyDown(key);
    frameBreak();
    keyUp(key);
}
void Input::scroll(float delta, Vec2 screen) {
    pushEvent({InputEvent::Kind::Scroll, 0, screen, {}, delta});
}

void Input::frameBreak() {
    Entry e;
    e.kind = Entry::Kind::Break;
    push(std::move(e));
}

void Input::waitSeconds(double seconds) {
    Entry e;
    e.kind = Entry::Kind::Wait;
    e.seconds = std::max(0.0, seconds);
    push(std::move(e));
}

// Hooks and the last pointer position stay. Touches and keys go without a release event, so
// dispatchers are not told of them.
void Input::clear() {
    m_queue.clear();
    m_touches.clear();
    m_keysHeld.clear();
    m_keysDownThisFrame.clear();
    m_keysUpThisFrame.clear();
    m_frameEvents.clear();
    m_scrollDelta = 0;
}

// ---- state ----

const Touch& Input::touch(int index) const {
    assert(index >= 0 && index < touchCount());
    return m_touches[static_cast<size_t>(index)];
}

const Touch* Input::findTouch(int touchId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == touchId) return &t;
    return nullptr;
}

Touch* Input::touchById(int touchId) {
    for (Touch& t : m_touches)
        if (t.fingerId == touchId) return &t;
    return nullptr;
}

bool Input::getKey(std::string_view key) const {
    return holds(m_keysHeld, key);
}
bool Input::getKeyDown(std::string_view key) const {
    return holds(m_keysDownThisFrame, key);
}
bool Input::getKeyUp(std::string_view key) const {
    return holds(m_keysUpThisFrame, key);
}

// ---- hooks ----

int Input::addFeeder(std::function<void()> fn) {
    return m_hooks.add(Hook{false, std::move(fn), {}});
}

int Input::addDispatcher(std::function<void(const std::vector<InputEvent>&)> fn) {
    return m_hooks.add(Hook{true, {}, std::move(fn)});
}

void Input::removeHook(int id) {
    m_hooks.remove(id);
}

void Input::runHooks(bool dispatchers) {
    m_hooks.walk([&](Hook& hook) {
        if (hook.dispatcher != dispatchers) return;
        if (dispatchers) {
            // Events a dispatcher injects are only queued: the queue has been read by now, so they
            // come up in the next frame at the earliest.
            safeCall("input dispatcher", [&] { hook.dispatch(m_frameEvents); });
        } else {
            safeCall("input feeder", [&] { hook.feed(); });
        }
    });
}

// ---- the frame ----

void Input::apply(const InputEvent& event) {
    // A case that returns drops the event; one that breaks lets it reach m_frameEvents, so
    // dispatchers see only what was accepted.
    switch (event.kind) {
        case InputEvent::Kind::TouchDown: {
            // A finger lifted earlier in this frame is still listed as Ended, so pressing it again
            // needs a frame break first.
            if (touchById(event.touchId)) {
                Log::warningf("Input: touch {} went down while already down; ignored",
                              event.touchId);
                return;
            }
            m_touches.push_back({event.touchId, event.position, {0, 0}, TouchPhase::Began});
            m_pointer = event.position;
            break;
        }
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchUp: {
            Touch* t = touchById(event.touchId);
            if (!t || t->phase == TouchPhase::Ended) {
                Log::warningf("Input: touch {} is not down; its {} is ignored", event.touchId,
                              event.kind == InputEvent::Kind::TouchUp ? "release" : "move");
                return;
            }
            // Adds up over the frame: moves from x 10 to 15 and on to 22 give 5 + 7 = 12.
            t->deltaPosition += event.position - t->position;
            t->position = event.position;
            // A press that also moves in its first frame stays Began, so readers of the phase
            // still see it start; a release overrides both.
            if (event.kind == InputEvent::Kind::TouchUp) {
                t->phase = TouchPhase::Ended;
            } else if (t->phase != TouchPhase::Began) {
                t->phase = TouchPhase::Moved;
            }
            m_pointer = event.position;
            break;
        }
        case InputEvent::Kind::KeyDown: {
            if (event.key.empty()) {
                Log::warning("Input: a key event without a key name is ignored");
                return;
            }
            std::string k = asciiLower(event.key);
            if (std::find(m_keysHeld.begin(), m_keysHeld.end(), k) != m_keysHeld.end()) return;
            m_keysHeld.push_back(k);
            m_keysDownThisFrame.push_back(k);
            break;
        }
        case InputEvent::Kind::KeyUp: {
            std::string k = asciiLower(event.key);
            auto it = std::find(m_keysHeld.begin(), m_keysHeld.end(), k);
            if (it == m_keysHeld.end()) return;
            m_keysHeld.erase(it);
            m_keysUpThisFrame.push_back(k);
            break;
        }
        case InputEvent::Kind::Scroll:
            m_scrollDelta += event.scrollDelta;
            m_pointer = event.position;
            break;
    }
    m_frameEvents.push_back(event);
}

void Input::processFrame() {
    // Feeders run before the state below is reset, so they still see last frame's touches and
    // keys, and what they queue can be applied in this same frame.
    runHooks(false);

    // Lifted touches were kept until now so that they could be read for one frame as Ended.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    m_keysDownThisFrame.clear();
    m_keysUpThisFrame.clear();
    m_frameEvents.clear();
    m_scrollDelta = 0;

    const double now = m_world.time().unscaledTime();
    while (!m_queue.empty()) {
        Entry& e = m_queue.front();
        if (e.kind == Entry::Kind::Break) {
            m_queue.pop_front();
            break;
        }
        if (e.kind == Entry::Kind::Wait) {
            // A negative deadline marks a wait not reached before. A wait of 0.5 reached at 10.0
            // gets 10.5 and stays at the front of the queue, blocking what follows until then; a
            // zero wait is passed in the same frame.
            if (e.deadline < 0) {
                e.deadline = now + e.seconds;
                if (e.seconds > 0) break;
            }
            if (now + Time::kEpsilon < e.deadline) break;
            m_queue.pop_front();
            continue;
        }
        InputEvent event = std::move(e.event);
        m_queue.pop_front();
        apply(event);
    }

    runHooks(true);
}

// ---- helpers ----

Camera* cameraForLayer(int layer) {
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so the range is
    // tested before the mask.
    if (layer < 0 || layer >= 32) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Camera::allCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!(static_cast<unsigned>(c->cullingMask()) & (1u << layer))) continue;
        // The strict comparison keeps the first camera listed when depths are equal.
        if (!best || c->depth() > best->depth()) best = c;
    }
    return best;
}

bool screenPointOf(GameObject& target, Vec2& screen) {
    auto* collider = target.getComponent<BoxCollider>();
    if (!collider) {
        Log::errorf("Input: '{}' has no box collider to aim at", target.path());
        return false;
    }
    Camera* camera = cameraForLayer(target.layer());
    if (!camera) {
        Log::errorf("Input: no enabled camera sees layer {} of '{}'", target.layer(),
                    target.path());
        return false;
    }
    Vec3 p = camera->worldToScreenPoint(collider->worldCenter());
    screen = {p.x, p.y};
    return true;
}

bool tap(GameObject& target) {
    Vec2 p;
    if (!screenPointOf(target, p)) return false;
    Input& input = Input::of(target.world());
    input.touchDown(0, p);
    input.frameBreak();
    input.touchUp(0, p);
    input.frameBreak();
    return true;
}

bool drag(GameObject& target, Vec2 deltaPixels, int steps) {
    Vec2 p;
    if (!screenPointOf(target, p)) return false;
    steps = std::max(1, steps);
    Input& input = Input::of(target.world());
    input.touchDown(0, p);
    for (int i = 1; i <= steps; ++i) {
        input.frameBreak();
        // Measured from the start, not added up: 100 pixels in 4 steps go to 25, 50, 75 and 100,
        // and rounding does not pile up.
        input.touchMove(0, p + deltaPixels * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    input.frameBreak();
    input.touchUp(0, p + deltaPixels);
    input.frameBreak();
    return true;
}

bool hold(GameObject& target, double seconds) {
    Vec2 p;
    if (!screenPointOf(target, p)) return false;
    Input& input = Input::of(target.world());
    input.touchDown(0, p);
    // The wait also parts the frames of press and release; with zero seconds both fall in one
    // frame.
    input.waitSeconds(seconds);
    input.touchUp(0, p);
    input.frameBreak();
    return true;
}

}  // namespace engine

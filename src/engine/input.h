// Injected input: touches, keys and the scroll wheel queued by tests or the line script, turned
// into per-frame state in the Input phase and handed to dispatchers (the UI camera) in order.
// Also the test helpers that tap, drag or hold an object through real hit testing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/subscription.h"

namespace engine {

class Camera;
class GameObject;
class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    // Movement since the previous frame.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One change of a frame, in the order it was injected.
struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Scroll };
    Kind kind = Kind::TouchDown;
    int touchId = 0;
    Vec2 position;
    // Key events: the key's name as the engine spells it ("Escape", "K").
    std::string key;
    float scrollDelta = 0;
};

// The input of one world. Everything injected is queued; the world's Input phase takes what is
// queued up to the next frame break (or an unfinished wait), applies it to the state below, and
// then calls the dispatchers with the frame's events. Key names compare without case.
class Input {
public:
    // The back key of the phone.
    static constexpr std::string_view kBackKey = "Escape";

    // The input of the current world (made, with its frame hook, on first use).
    static Input& current();
    static Input& of(World& world);
    // Null when the world has none yet; for teardown paths that must not create one.
    static Input* find(World& world);

    // ---- injection ----
    void touchDown(int touchId, Vec2 screen);
    void touchMove(int touchId, Vec2 screen);
    void touchUp(int touchId, Vec2 screen);
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // Down in one frame, up in the next.
    void pressKey(std::string_view key);
    void pressBack() { pressKey(kBackKey); }
    // The wheel (positive: away from the user), at a pointer position.
    void scroll(float delta, Vec2 screen);
    // What is queued after this goes to a later frame than what was queued before.
    void frameBreak();
    // What is queued after this waits until this many unscaled seconds have passed since the
    // frame that reached the wait.
    void waitSeconds(double seconds);
    // Entries still queued (events, breaks and waits).
    int pendingCount() const { return static_cast<int>(m_queue.size()); }
    // Drops what is queued and every touch and key held.
    void clear();

    // ---- state of the current frame ----
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // In the order the fingers went down; a finger lifted this frame is still listed, Ended.
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    // Null when that finger is not down.
    const Touch* findTouch(int touchId) const;
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    bool backKeyDown() const { return getKeyDown(kBackKey); }
    bool anyKeyDown() const { return !m_keysDownThisFrame.empty(); }
    float scrollDelta() const { return m_scrollDelta; }
    // Where the last touch or scroll event was.
    Vec2 pointerPosition() const { return m_pointer; }
    // This frame's events in order.
    const std::vector<InputEvent>& frameEvents() const { return m_frameEvents; }

    // ---- hooks ----
    // Feeders run in the Input phase before the queue is read (the line script); dispatchers
    // after the frame's events are applied (the UI camera). Both in registration order; removal
    // during a call is safe.
    int addFeeder(std::function<void()> fn);
    int addDispatcher(std::function<void(const std::vector<InputEvent>&)> fn);
    void removeHook(int id);

    // The Input phase's work; the world's frame hook calls it.
    void processFrame();

    explicit Input(World& world);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    struct Entry {
        enum class Kind { Event, Break, Wait };
        Kind kind = Kind::Event;
        InputEvent event;
        double seconds = 0;
        double deadline = -1;  // set when a wait is first reached
    };
    struct Hook {
        bool dispatcher = false;
        std::function<void()> feed;
        std::function<void(const std::vector<InputEvent>&)> dispatch;
    };

    void push(Entry entry);
    void pushEvent(InputEvent event);
    void apply(const InputEvent& event);
    Touch* touchById(int touchId);
    void runHooks(bool dispatchers);

    World& m_world;
    std::deque<Entry> m_queue;
    std::vector<Touch> m_touches;
    std::vector<std::string> m_keysHeld;
    std::vector<std::string> m_keysDownThisFrame;
    std::vector<std::string> m_keysUpThisFrame;
    std::vector<InputEvent> m_frameEvents;
    float m_scrollDelta = 0;
    Vec2 m_pointer;
    HookList<Hook> m_hooks;
};

// ---- test helpers ----
// They aim at the centre of the object's first box collider, projected through the camera
// with the greatest depth among the enabled cameras whose culling mask holds the object's
// layer, and queue finger 0 on the current world's input; the touch then goes through hit
// testing like any other, so a cover in front takes it. Each ends with a frame break. They give
// false, with a log line naming the object, when it has no collider or no camera sees it.

// Down in one frame, up in the next.
bool tap(GameObject& target);
// Down, then `steps` moves (one a frame) spreading deltaPixels evenly, then up at the end.
bool drag(GameObject& target, Vec2 deltaPixels, int steps);
// Down, held for `seconds` of unscaled time, then up.
bool hold(GameObject& target, double seconds);
// The screen point the helpers aim at; false (and a log line) as above.
bool screenPointOf(GameObject& target, Vec2& screen);
// The camera the helpers use for an object's layer, or null.
Camera* cameraForLayer(int layer);

}  // namespace engine
